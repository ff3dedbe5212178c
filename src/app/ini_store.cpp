#include "ini_store.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parvel {

namespace {

const QByteArray kLineEnd = "\r\n";

void applyPathRule(QString& path) {
  if (path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))) return;
  path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QLatin1Char('/') + path;
}

// One line of the file: its bytes without the line end, and where it starts
// and where the next line starts. Lines end at LF; a CR before it belongs to
// the line end, so files edited with LF-only line ends read the same.
struct Line {
  QByteArray text;
  qsizetype start = 0;
  qsizetype next = 0;
  bool terminated = false;
};

std::vector<Line> splitLines(const QByteArray& data) {
  std::vector<Line> lines;
  qsizetype start = 0;
  while (start < data.size()) {
    const qsizetype lf = data.indexOf('\n', start);
    Line line;
    line.start = start;
    line.terminated = lf >= 0;
    qsizetype end = lf >= 0 ? lf : data.size();
    line.next = lf >= 0 ? lf + 1 : data.size();
    if (lf >= 0 && end > start && data[end - 1] == '\r') --end;
    line.text = data.mid(start, end - start);
    start = line.next;
    lines.push_back(std::move(line));
  }
  return lines;
}

bool isSectionLine(const QByteArray& line, const QByteArray& section) {
  return line.toUpper() == ('[' + section + ']').toUpper();
}

bool endsSection(const QByteArray& line) {
  const QByteArray t = line.trimmed();
  return t.startsWith('[') && t.endsWith(']');
}

// Index of the section's line, or -1.
qsizetype findSection(const std::vector<Line>& lines, const QByteArray& section) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (isSectionLine(lines[i].text, section)) return qsizetype(i);
  return -1;
}

// A settings file holds a few short lines; anything of megabytes is not one.
constexpr qint64 kMaxSettingsBytes = 1 << 20;
const char* const kTooLarge = "大于 1 MB，不像是设置文件";

void sayNotSettings(const QString& path, const char* why) {
  const QByteArray line = QStringLiteral("设置文件“%1”%2，按没有设置文件处理").arg(path, QString::fromUtf8(why)).toLocal8Bit();
  std::fprintf(stderr, "%s\n", line.constData());
  std::fflush(stderr);
}

// Why the file at `path` is no settings file (null when it is one or is
// missing). A pipe, a device or a huge file in its place would hang the
// start or exhaust the memory.
const char* notSettingsFile(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return "不是普通文件";
  if (st.st_size > kMaxSettingsBytes) return kTooLarge;
  return nullptr;
}

// The whole file when it is a regular file of sane size; false otherwise,
// saying so on stderr when something other than a settings file is there.
bool readSettingsFile(const QString& path, QByteArray& data) {
  // Not blocking, so that a pipe in the file's place cannot hang the open.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const char* why = ::fstat(fd, &st) == 0 ? notSettingsFile(st) : "无法读取";
  if (why) {
    ::close(fd);
    sayNotSettings(path, why);
    return false;
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  data = file.read(kMaxSettingsBytes + 1);  // it may have grown since
  if (data.size() > kMaxSettingsBytes) {
    sayNotSettings(path, kTooLarge);
    data.clear();
    return false;
  }
  return true;
}

bool breaksLines(const QString& text) {
  return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

}  // namespace

QString ReadIniValue(QString& path, const QString& section, const QString& key,
                     const QString& defaultValue) {
  applyPathRule(path);
  QByteArray data;
  if (!readSettingsFile(path, data)) return {};
  const std::vector<Line> lines = splitLines(data);

  const QByteArray sectionBytes = section.toLocal8Bit();
  const QByteArray keyBytes = key.toLocal8Bit();
  const qsizetype at = findSection(lines, sectionBytes);
  if (at < 0) return defaultValue;
  for (size_t i = size_t(at) + 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i].text;
    if (endsSection(line)) return defaultValue;
    if (!line.contains('=')) continue;
    const QList<QByteArray> parts = line.split('=');
    if (parts.size() == 2 && parts[0].trimmed() == keyBytes)
      return QString::fromLocal8Bit(parts[1]);
  }
  return defaultValue;
}

bool WriteIniValue(QString& path, const QString& section, const QString& key,
                   const QString& value) {
  if (path.trimmed().isEmpty() || section.trimmed().isEmpty() || key.trimmed().isEmpty() ||
      value.trimmed().isEmpty())
    return false;
  if (breaksLines(section) || breaksLines(key) || breaksLines(value) ||
      key.contains(QLatin1Char('=')))
    return false;
  applyPathRule(path);

  // Something other than a settings file in its place is left alone.
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
    if (const char* why = notSettingsFile(st)) {
      sayNotSettings(path, why);
      return false;
    }
  }
  // Opening for reading and writing creates a missing file and refuses a
  // read-only one, without truncating anything.
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  QByteArray data = file.readAll();
  file.close();

  const QByteArray sectionBytes = section.toLocal8Bit();
  const QByteArray keyBytes = key.toLocal8Bit();
  const QByteArray valueBytes = value.toLocal8Bit();
  const std::vector<Line> lines = splitLines(data);

  // Appending after a last line without its line end would join the two.
  auto append = [&data](const QByteArray& text) {
    if (!data.isEmpty() && !data.endsWith('\n')) data += kLineEnd;
    data += text;
  };

  const qsizetype at = findSection(lines, sectionBytes);
  if (at < 0) {
    append('[' + sectionBytes + ']' + kLineEnd + keyBytes + '=' + valueBytes + kLineEnd);
  } else {
    bool done = false;
    for (size_t i = size_t(at) + 1; i < lines.size() && !done; ++i) {
      const Line& line = lines[i];
      if (endsSection(line.text)) {
        data.insert(line.start, keyBytes + '=' + valueBytes + kLineEnd);
        done = true;
      } else if (line.text.contains('=')) {
        const QByteArray keyPart = line.text.left(line.text.indexOf('='));
        if (keyPart.trimmed() == keyBytes) {
          data.replace(line.start, line.next - line.start, keyPart + '=' + valueBytes + kLineEnd);
          done = true;
        }
      }
    }
    if (!done) append(keyBytes + '=' + valueBytes + kLineEnd);
  }

  // Written whole and then put in place, so a failure leaves the old file.
  QSaveFile out(path);
  out.setDirectWriteFallback(true);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(data) != data.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

}  // namespace parvel
