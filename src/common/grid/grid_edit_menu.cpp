/*
 * Supplies the grid edit menu's caption and entries and the row and column edits behind them, each
 * placed from the grid's cursor, keeping row 0 and column 0 as headers.
 */
#include "grid_edit_menu.h"

#include <algorithm>

namespace parvel {

QString gridEditMenuCaption() { return QStringLiteral("表格编辑"); }

const std::vector<GridEditEntry>& gridEditMenuEntries() {
  static const std::vector<GridEditEntry> entries = {
      {QStringLiteral("导出表格"), GridEditItem::Export},
      {QStringLiteral("导入表格"), GridEditItem::Import},
      {QString(), std::nullopt},
      {QStringLiteral("插入一行"), GridEditItem::InsertRow},
      {QStringLiteral("插入一列"), GridEditItem::InsertColumn},
      {QString(), std::nullopt},
      {QStringLiteral("删除一行"), GridEditItem::DeleteRow},
      {QStringLiteral("删除一列"), GridEditItem::DeleteColumn},
  };
  return entries;
}

namespace {
// Where an insert goes: before the cursor, but never before the header; with
// no cursor, at the end.
int insertPlace(int cursor, int count) {
  if (cursor < 0 || cursor >= count) return count;
  // With count 5, cursor 0 gives 1 and cursor 3 gives 3; with count 0 every cursor gives 0.
  return std::max(cursor, std::min(1, count));
}
}  // namespace

bool insertGridRow(GridModel& grid) {
  const int row = insertPlace(grid.cursorRow(), grid.rowCount());
  grid.insertRow(row);
  // The new row takes the shading of column 0 in the row above.
  if (row > 0) grid.setBackground(row, 0, grid.background(row - 1, 0));
  return true;
}

bool insertGridColumn(GridModel& grid) {
  const int column = insertPlace(grid.cursorColumn(), grid.columnCount());
  grid.insertColumn(column);
  if (column > 0) {
    // A new column copies the header cell's background and the left column's width, while its
    // header text is aligned left.
    grid.setBackground(0, column, grid.background(0, column - 1));
    grid.setAlignment(0, column, Qt::AlignLeft | Qt::AlignVCenter);
    grid.setColumnWidth(column, grid.columnWidth(column - 1));
  }
  return true;
}

bool deleteGridRow(GridModel& grid) {
  const int row = grid.cursorRow();
  // Refuses the header row and a missing or out-of-range cursor; false tells the caller nothing
  // changed.
  if (row < 1 || row >= grid.rowCount()) return false;
  grid.removeRow(row);
  return true;
}

bool deleteGridColumn(GridModel& grid) {
  const int column = grid.cursorColumn();
  if (column < 1 || column >= grid.columnCount()) return false;
  grid.removeColumn(column);
  return true;
}

}  // namespace parvel
