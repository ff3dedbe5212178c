/*
 * Moves a grid's cell text to and from CSV files. Export joins cells with commas and CR LF and
 * writes the GB18030 bytes through a save file. Import reads the whole file, checks that it is
 * text, splits it into fields, checks the size and the caller's test, and only then resets the
 * grid. The dialog routines wrap both, turning each outcome other than Done and Cancelled into a
 * message to the designer.
 */
#include "grid_csv.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <new>

#include "csv_codec.h"

namespace parvel {
namespace {

const QString kTitle = QStringLiteral("表格数据");

QStringList splitFields(const QString& line) {
  QStringList fields = line.split(u',');
  // "a,b," gives [a, b]; an empty line gives no fields at all, since split yields one empty
  // string.
  if (fields.last().isEmpty()) fields.removeLast();  // a trailing comma adds no field
  return fields;
}

}  // namespace

FileRequest csvFileRequest(const QString& title) {
  FileRequest request;
  request.title = title;
  // Upper and lower case both, as Linux file names tell them apart.
  request.filter = QStringLiteral("EXCEL文件(*.CSV *.csv)");
  request.defaultSuffix = QStringLiteral("CSV");
  return request;
}

QString gridCsvText(const CsvGrid& grid) {
  QString text;
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.columnCount(); ++c) {
      if (c > 0) text += u',';
      text += grid.text(r, c);
    }
    text += QStringLiteral("\r\n");
  }
  return text;
}

QList<QStringList> parseCsvText(const QString& text) {
  QList<QStringList> lines;
  if (text.isEmpty()) return lines;
  QString body = text;
  // Only one final break is dropped: "a\r\n\r\n" still yields a second, empty line.
  if (body.endsWith(QStringLiteral("\r\n"))) body.chop(2);
  else if (body.endsWith(u'\n') || body.endsWith(u'\r')) body.chop(1);
  // Bare CR ends the lines of files from old spreadsheets.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  // "a\r\nb\nc\rd" gives four lines.
  for (const QString& line : body.split(lineBreak)) lines << splitFields(line);
  return lines;
}

bool writeGridCsvFile(const CsvGrid& grid, const QString& path, QString* error) {
  // Written aside and renamed over the old file, so a failed write never
  // leaves a half-written table behind; a pipe or a device in the file's
  // place would be replaced, not written to.
  const QFileInfo target(path);
  if (target.exists() && !target.isFile()) {
    if (error) *error = QStringLiteral("它不是普通文件");
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = encodeCsvText(gridCsvText(grid));
  // Cleared first, so the check below sees only an errno set by this write or commit.
  errno = 0;
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    // Qt reports a full disk as an unknown error on some paths.
    const bool full = errno == ENOSPC || errno == EDQUOT || file.error() == QFileDevice::ResourceError;
    if (error) *error = full ? QStringLiteral("磁盘已满") : file.errorString();
    // Discards the temporary file; the file at path is left as it was.
    file.cancelWriting();
    return false;
  }
  return true;
}

namespace {

CsvOutcome readGridCsvBytes(CsvGrid& grid, const QByteArray& bytes, QString* error, const CsvTableCheck& check) {
  auto notTable = [&](const QString& why) {
    if (error) *error = why;
    return CsvOutcome::NotTable;
  };
  if (!isCsvText(bytes)) return notTable(QStringLiteral("文件不是 GBK 或 UTF-8 编码的文本"));

  const QList<QStringList> lines = parseCsvText(decodeCsvBytes(bytes));
  // No line, or a first line without a field, would leave a grid without
  // columns: the designer's table is kept instead.
  if (lines.isEmpty() || lines.first().isEmpty()) return CsvOutcome::Empty;

  const qsizetype columns = lines.first().size();
  // Divides instead of multiplying, so the check cannot overflow: 1000 lines allow 2000 columns,
  // and 2001 are refused.
  if (columns > kMaxCsvImportCells / lines.size())
    return notTable(QStringLiteral("表格有 %1 行 %2 列，超过了可导入的 %3 个单元格")
                        .arg(lines.size())
                        .arg(columns)
                        .arg(kMaxCsvImportCells));
  if (check) {
    const QString why = check(lines);
    if (!why.isEmpty()) return notTable(why);
  }

  // The grid is changed only after every check has passed, which keeps it as it was for every
  // other outcome.
  grid.resetTo(int(lines.size()), int(columns));
  for (int r = 0; r < lines.size(); ++r) {
    const QStringList& fields = lines[r];
    // Lines longer than the first are cut at its width; shorter ones leave the rest of the row as
    // resetTo left it.
    const int n = int(std::min(fields.size(), columns));
    for (int c = 0; c < n; ++c) grid.setText(r, c, fields[c]);
  }
  return CsvOutcome::Done;
}

}  // namespace

CsvOutcome readGridCsvFile(CsvGrid& grid, const QString& path, QString* error, const CsvTableCheck& check) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return CsvOutcome::Failed;
  }
  const QByteArray bytes = file.readAll();
  // A read error is detected through the file's error state, as readAll itself returns only bytes.
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return CsvOutcome::Failed;
  }
  file.close();
  try {
    return readGridCsvBytes(grid, bytes, error, check);
  } catch (const std::bad_alloc&) {
    if (error) *error = QStringLiteral("内存不足");
    return CsvOutcome::Failed;
  }
}

CsvOutcome ExportGridCsv(const CsvGrid& grid, Interaction& ui) {
  const std::optional<QString> path = ui.saveFileName(csvFileRequest(QStringLiteral("导出表格")));
  // An empty name counts as cancelled, like a closed dialog.
  if (!path || path->isEmpty()) return CsvOutcome::Cancelled;
  QString error;
  if (!writeGridCsvFile(grid, *path, &error)) {
    ui.inform(QStringLiteral("表格未能导出：无法写入文件“%1”。\n%2").arg(*path, error), kTitle,
              MessageIcon::Error);
    return CsvOutcome::Failed;
  }
  return CsvOutcome::Done;
}

CsvOutcome ImportGridCsv(CsvGrid& grid, Interaction& ui, const CsvTableCheck& check) {
  const std::optional<QString> path = ui.openFileName(csvFileRequest(QStringLiteral("导入表格")));
  if (!path || path->isEmpty()) return CsvOutcome::Cancelled;
  QString error;
  const CsvOutcome outcome = readGridCsvFile(grid, *path, &error, check);
  // Done and Cancelled show nothing here.
  if (outcome == CsvOutcome::Failed) {
    ui.inform(QStringLiteral("表格未能导入：无法读取文件“%1”。\n%2").arg(*path, error), kTitle,
              MessageIcon::Error);
  } else if (outcome == CsvOutcome::NotTable) {
    ui.inform(QStringLiteral("文件“%1”不像是一个表格，未导入任何数据。\n%2").arg(*path, error), kTitle,
              MessageIcon::Warning);
  } else if (outcome == CsvOutcome::Empty) {
    ui.inform(QStringLiteral("文件“%1”中没有表格内容，未导入任何数据。").arg(*path), kTitle,
              MessageIcon::Warning);
  }
  return outcome;
}

}  // namespace parvel
