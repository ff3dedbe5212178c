#include "ini_store.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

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

bool breaksLines(const QString& text) {
  return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

}  // namespace

QString ReadIniValue(QString& path, const QString& section, const QString& key,
                     const QString& defaultValue) {
  applyPathRule(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const std::vector<Line> lines = splitLines(file.readAll());
  file.close();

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
