/*
 * Converts CSV bytes to and from text. Writing produces GB18030 through Qt's codec when it has
 * one, and through iconv otherwise. Reading takes UTF-8 when a byte-order mark is present or the
 * bytes pass a strict check, and GB18030 otherwise. isCsvText runs the same checks in the same
 * order after rejecting control bytes.
 */
#include "csv_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace parvel {
namespace {

const char* const kGb = "GB18030";
// QString's own code units, in the machine's byte order.
const char* const kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// Converts with iconv; an unconvertible input byte or character is replaced
// by '?' so the rest of the file still comes through.
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return {};
  QByteArray out;
  // Four output bytes per input byte plus slack usually suffices at once; the E2BIG branch doubles
  // the buffer when it does not.
  out.resize(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.constData());
  size_t srcLeft = size_t(in.size());
  char* dst = out.data();
  size_t dstLeft = size_t(out.size());
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
    if (errno == E2BIG) {
      // The offset is saved because resize may move the buffer, which would leave dst pointing
      // into the old one.
      const qsizetype used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = size_t(out.size() - used);
      continue;
    }
    // EILSEQ or EINVAL: skip one input unit and write the replacement.
    const size_t unit = std::strcmp(from, kUtf16) == 0 ? 2 : 1;
    const size_t skip = std::min(unit, srcLeft);
    src += skip;
    srcLeft -= skip;
    if (dstLeft < size_t(replacement.size())) {
      const qsizetype used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = size_t(out.size() - used);
    }
    std::memcpy(dst, replacement.constData(), size_t(replacement.size()));
    dst += replacement.size();
    dstLeft -= size_t(replacement.size());
  }
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  iconv_close(cd);
  out.resize(dst - out.data());
  return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char b = p[i];
    int extra;
    char32_t code;
    if (b < 0x80) { ++i; continue; }
    if (b >= 0xC2 && b <= 0xDF) { extra = 1; code = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { extra = 2; code = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { extra = 3; code = b & 0x07; }
    else return false;
    // i + extra is the index of the last continuation byte, which must exist; a lead byte of 0xE4
    // as the final byte fails here.
    if (i + extra >= n) return false;  // cut short at the end
    for (int k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i + k] & 0x3F);
    }
    // Two-byte overlongs are already excluded by starting at 0xC2; this catches the three- and
    // four-byte ones, e.g. E0 80 80 decodes to 0, below 0x800.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

QByteArray encodeGb18030WithIconv(const QString& text) {
  const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return convert(kGb, kUtf16, utf16, "?");
}

QString decodeGb18030WithIconv(const QByteArray& bytes) {
  const QByteArray utf16 = convert(kUtf16, kGb, bytes, QByteArray(reinterpret_cast<const char*>(u"\uFFFD"), 2));
  // Two bytes per QChar; the replacement is U+FFFD in the machine's UTF-16.
  return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray encodeCsvText(const QString& text) {
  QStringEncoder encoder(kGb);
  if (!encoder.isValid()) return encodeGb18030WithIconv(text);
  return encoder.encode(text);
}

QString decodeCsvBytes(const QByteArray& bytes) {
  static const QByteArray bom("\xEF\xBB\xBF");
  // A mark forces UTF-8 even if the rest is invalid; fromUtf8 then substitutes for the bad
  // sequences.
  if (bytes.startsWith(bom)) return QString::fromUtf8(bytes.mid(bom.size()));
  if (validUtf8(bytes)) return QString::fromUtf8(bytes);
  QStringDecoder decoder(kGb);
  if (!decoder.isValid()) return decodeGb18030WithIconv(bytes);
  return decoder.decode(bytes);
}

bool isCsvText(const QByteArray& bytes) {
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // NUL bytes make UTF-16 text fail here, as its ASCII characters carry a zero byte.
    if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) return false;
  }
  if (validUtf8(bytes)) return true;
  // Bytes that carry the mark but fail the UTF-8 check are not retried as GB18030.
  if (bytes.startsWith("\xEF\xBB\xBF")) return false;  // marked UTF-8 but is not
  QStringDecoder decoder(kGb);
  if (!decoder.isValid()) return !decodeGb18030WithIconv(bytes).contains(QChar(0xFFFD));
  // Decoded only to set the decoder's error state.
  [[maybe_unused]] const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

}  // namespace parvel
