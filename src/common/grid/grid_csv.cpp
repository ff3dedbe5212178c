#include "grid_csv.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "csv_codec.h"

namespace parvel {
namespace {

const QString kTitle = QStringLiteral("表格数据");

QStringList splitFields(const QString& line) {
  QStringList fields = line.split(u',');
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
  if (body.endsWith(u'\n')) body.chop(body.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
  static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
  for (const QString& line : body.split(lineBreak)) lines << splitFields(line);
  return lines;
}

bool writeGridCsvFile(const CsvGrid& grid, const QString& path, QString* error) {
  // Written aside and renamed over the old file, so a failed write never
  // leaves a half-written table behind.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = encodeCsvText(gridCsvText(grid));
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

CsvOutcome readGridCsvFile(CsvGrid& grid, const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return CsvOutcome::Failed;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return CsvOutcome::Failed;
  }
  file.close();

  const QList<QStringList> lines = parseCsvText(decodeCsvBytes(bytes));
  // No line, or a first line without a field, would leave a grid without
  // columns: the designer's table is kept instead.
  if (lines.isEmpty() || lines.first().isEmpty()) return CsvOutcome::Empty;

  const int columns = int(lines.first().size());
  grid.resetTo(int(lines.size()), columns);
  for (int r = 0; r < lines.size(); ++r) {
    const QStringList& fields = lines[r];
    const int n = std::min(int(fields.size()), columns);
    for (int c = 0; c < n; ++c) grid.setText(r, c, fields[c]);
  }
  return CsvOutcome::Done;
}

CsvOutcome ExportGridCsv(const CsvGrid& grid, Interaction& ui) {
  const std::optional<QString> path = ui.saveFileName(csvFileRequest(QStringLiteral("导出表格")));
  if (!path || path->isEmpty()) return CsvOutcome::Cancelled;
  QString error;
  if (!writeGridCsvFile(grid, *path, &error)) {
    ui.inform(QStringLiteral("表格未能导出：无法写入文件“%1”。\n%2").arg(*path, error), kTitle,
              MessageIcon::Error);
    return CsvOutcome::Failed;
  }
  return CsvOutcome::Done;
}

CsvOutcome ImportGridCsv(CsvGrid& grid, Interaction& ui) {
  const std::optional<QString> path = ui.openFileName(csvFileRequest(QStringLiteral("导入表格")));
  if (!path || path->isEmpty()) return CsvOutcome::Cancelled;
  QString error;
  const CsvOutcome outcome = readGridCsvFile(grid, *path, &error);
  if (outcome == CsvOutcome::Failed) {
    ui.inform(QStringLiteral("表格未能导入：无法读取文件“%1”。\n%2").arg(*path, error), kTitle,
              MessageIcon::Error);
  } else if (outcome == CsvOutcome::Empty) {
    ui.inform(QStringLiteral("文件“%1”中没有表格内容，未导入任何数据。").arg(*path), kTitle,
              MessageIcon::Warning);
  }
  return outcome;
}

}  // namespace parvel
