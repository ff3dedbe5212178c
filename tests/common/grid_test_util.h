/*
 * Helpers for grid tests. They write a GridModel's contents to, and read them from, lists of rows
 * whose cells are joined by ";", and they read or write a file's raw bytes.
 */
#pragma once
// Helpers for tests of grids.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "common/grid/grid_model.h"

namespace parvel::testing {

// Each row's cells joined by ";", so a whole table reads as one list.
inline QStringList rowsOf(const GridModel& grid) {
  QStringList rows;
  for (const QStringList& row : grid.texts()) rows << row.join(u';');
  return rows;
}

// Sizes the grid to the row count and the widest row's cell count, so shorter rows set only their
// own cells.
inline void fillRows(GridModel& grid, const QStringList& rows) {
  int columns = 0;
  for (const QString& r : rows) columns = std::max(columns, int(r.split(u';').size()));
  grid.resetTo(int(rows.size()), columns);
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells = rows[r].split(u';');
    for (int c = 0; c < cells.size(); ++c) grid.setText(r, c, cells[c]);
  }
}

inline QByteArray readBytes(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives an empty array, the same as an empty file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // If the file cannot be opened for writing, nothing is written and no error is reported.
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace parvel::testing
