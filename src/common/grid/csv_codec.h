#pragma once
// Bytes of the CSV files. Files are written in GB18030, which writes every
// character of GBK with GBK's own bytes (what spreadsheets on Chinese systems
// expect) and still has bytes for the rest, so no text is lost. Reading takes
// UTF-8 (with or without a byte-order mark) when the bytes are valid UTF-8,
// and GBK/GB18030 otherwise.
#include <QByteArray>
#include <QString>

namespace parvel {

QByteArray encodeCsvText(const QString& text);
QString decodeCsvBytes(const QByteArray& bytes);
// Whether the bytes are text at all: valid UTF-8 or GBK/GB18030, with no
// control characters but tab and line ends (a UTF-16 file or random bytes
// are not).
bool isCsvText(const QByteArray& bytes);

// The same conversions through glibc's iconv, used when Qt has no GB18030
// codec; exposed so both ways can be checked against each other.
QByteArray encodeGb18030WithIconv(const QString& text);
QString decodeGb18030WithIconv(const QByteArray& bytes);

}  // namespace parvel
