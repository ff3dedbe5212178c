/*
 * Holds a grid's cells, column widths, column kinds and cursor, and reports each change to a bound
 * view through onCellChanged or onLayoutChanged. Every cell accessor goes through cell(), so
 * out-of-range reads return defaults and out-of-range writes are dropped. Setters report a cell
 * change only when a stored value really differs. Shape, width and kind changes go through
 * layoutChanged(), which bumps the revision, pulls the cursor back inside the grid and notifies.
 * While beginBatch/endBatch are nested, notifications are dropped rather than queued, and the last
 * endBatch sends one layout change instead.
 */
#include "grid_model.h"

#include <algorithm>

namespace parvel {

// Columns are set first, so the rows are then built at the final width. The cursor starts on the
// first cell past the header row and column, clamped for small grids: a 5×4 grid puts it at (1,1),
// a 1×1 grid at (0,0).
GridModel::GridModel(int rows, int columns) {
  setColumnCount(columns);
  setRowCount(rows);
  if (rows_ > 0 && columns_ > 0) setCursor(std::min(1, rows_ - 1), std::min(1, columns_ - 1));
}

GridCell* GridModel::cell(int row, int column) {
  return contains(row, column) ? &cells_[size_t(row)][size_t(column)] : nullptr;
}

const GridCell* GridModel::cell(int row, int column) const {
  return contains(row, column) ? &cells_[size_t(row)][size_t(column)] : nullptr;
}

QString GridModel::text(int row, int column) const {
  const GridCell* c = cell(row, column);
  return c ? c->text : QString();
}

void GridModel::setText(int row, int column, const QString& text) {
  GridCell* c = cell(row, column);
  if (!c || c->text == text) return;
  c->text = text;
  cellChanged(row, column);
}

namespace {

// An unset flag yields an invalid QColor, which callers read as "the grid's default".
QColor colourOf(bool has, QRgb rgb) { return has ? QColor::fromRgba(rgb) : QColor(); }

// Stores a colour; true when the cell changed.
bool storeColour(bool& has, QRgb& rgb, const QColor& colour) {
  // An invalid colour clears the flag and stores 0, so clearing a cell that has no colour finds
  // both parts equal and reports nothing.
  const bool valid = colour.isValid();
  const QRgb value = valid ? colour.rgba() : 0;
  if (has == valid && rgb == value) return false;
  has = valid;
  rgb = value;
  return true;
}

}  // namespace

QColor GridModel::background(int row, int column) const {
  const GridCell* c = cell(row, column);
  return c ? colourOf(c->hasBackground, c->background) : QColor();
}

void GridModel::setBackground(int row, int column, const QColor& colour) {
  GridCell* c = cell(row, column);
  if (c && storeColour(c->hasBackground, c->background, colour)) cellChanged(row, column);
}

QColor GridModel::foreground(int row, int column) const {
  const GridCell* c = cell(row, column);
  return c ? colourOf(c->hasForeground, c->foreground) : QColor();
}

void GridModel::setForeground(int row, int column, const QColor& colour) {
  GridCell* c = cell(row, column);
  if (c && storeColour(c->hasForeground, c->foreground, colour)) cellChanged(row, column);
}

Qt::Alignment GridModel::alignment(int row, int column) const {
  const GridCell* c = cell(row, column);
  return c ? Qt::Alignment(c->alignment) : Qt::Alignment();
}

void GridModel::setAlignment(int row, int column, Qt::Alignment alignment) {
  GridCell* c = cell(row, column);
  if (!c || c->alignment == quint16(alignment)) return;
  c->alignment = quint16(alignment);
  cellChanged(row, column);
}

template <class Apply>
void GridModel::forBlock(int r1, int r2, int c1, int c2, Apply apply) {
  // Clipping makes out-of-grid bounds safe; a block with r1 > r2 or c1 > c2 visits no cell.
  r1 = std::max(r1, 0);
  c1 = std::max(c1, 0);
  r2 = std::min(r2, rows_ - 1);
  c2 = std::min(c2, columns_ - 1);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c)
      if (apply(cells_[size_t(r)][size_t(c)])) cellChanged(r, c);
}

void GridModel::setBlockBackground(int r1, int r2, int c1, int c2, const QColor& colour) {
  forBlock(r1, r2, c1, c2, [&](GridCell& c) { return storeColour(c.hasBackground, c.background, colour); });
}

void GridModel::setBlockForeground(int r1, int r2, int c1, int c2, const QColor& colour) {
  forBlock(r1, r2, c1, c2, [&](GridCell& c) { return storeColour(c.hasForeground, c.foreground, colour); });
}

void GridModel::setBlockAlignment(int r1, int r2, int c1, int c2, Qt::Alignment alignment) {
  forBlock(r1, r2, c1, c2, [&](GridCell& c) {
    if (c.alignment == quint16(alignment)) return false;
    c.alignment = quint16(alignment);
    return true;
  });
}

void GridModel::copyCells(const GridModel& source, int sourceRow, int row, bool withAlignment) {
  // Only text and, optionally, alignment are copied; colours are left as they were.
  if (sourceRow < 0 || sourceRow >= source.rows_ || row < 0 || row >= rows_) return;
  const std::vector<GridCell>& from = source.cells_[size_t(sourceRow)];
  std::vector<GridCell>& to = cells_[size_t(row)];
  // Grids of different widths copy only the shared leading columns.
  const size_t n = std::min(from.size(), to.size());
  for (size_t c = 0; c < n; ++c) {
    // The change test runs before the assignments, because after them the cell would always equal
    // its source.
    const bool changed = to[c].text != from[c].text || (withAlignment && to[c].alignment != from[c].alignment);
    to[c].text = from[c].text;
    if (withAlignment) to[c].alignment = from[c].alignment;
    if (changed) cellChanged(row, int(c));
  }
}

int GridModel::columnWidth(int column) const {
  // Out-of-range columns read as width 0 and kind Text, never as an error.
  return column >= 0 && column < columns_ ? widths_[size_t(column)] : 0;
}

void GridModel::setColumnWidth(int column, int width) {
  if (column < 0 || column >= columns_ || widths_[size_t(column)] == width) return;
  widths_[size_t(column)] = width;
  layoutChanged();
}

ColumnKind GridModel::columnKind(int column) const {
  return column >= 0 && column < columns_ ? kinds_[size_t(column)] : ColumnKind::Text;
}

void GridModel::setColumnKind(int column, ColumnKind kind) {
  if (column < 0 || column >= columns_) return;
  kinds_[size_t(column)] = kind;
  layoutChanged();
}

void GridModel::setRowCount(int rows) {
  rows = std::max(rows, 0);
  if (rows == rows_) return;
  // Growing adds rows of default cells at the current width; shrinking drops rows from the bottom.
  cells_.resize(size_t(rows), std::vector<GridCell>(size_t(columns_)));
  rows_ = rows;
  layoutChanged();
}

void GridModel::setColumnCount(int columns) {
  columns = std::max(columns, 0);
  if (columns == columns_) return;
  for (auto& row : cells_) row.resize(size_t(columns));
  // New columns take the default width and the Text kind, so widths_ and kinds_ stay as long as
  // each row.
  widths_.resize(size_t(columns), kDefaultColumnWidth);
  kinds_.resize(size_t(columns), ColumnKind::Text);
  columns_ = columns;
  layoutChanged();
}

void GridModel::insertRow(int before) {
  // Out-of-range positions are clamped rather than refused: with 3 rows, insertRow(10) appends at
  // index 3 and insertRow(-2) inserts at the top.
  before = std::clamp(before, 0, rows_);
  cells_.insert(cells_.begin() + before, std::vector<GridCell>(size_t(columns_)));
  ++rows_;
  layoutChanged();
}

void GridModel::insertColumn(int before) {
  before = std::clamp(before, 0, columns_);
  // Every row, widths_ and kinds_ get the new column at the same index, keeping all three aligned.
  for (auto& row : cells_) row.insert(row.begin() + before, GridCell{});
  widths_.insert(widths_.begin() + before, kDefaultColumnWidth);
  kinds_.insert(kinds_.begin() + before, ColumnKind::Text);
  ++columns_;
  layoutChanged();
}

void GridModel::removeRow(int row) {
  // After a removal, layoutChanged moves a cursor that was on the last row or column back inside
  // the grid.
  if (row < 0 || row >= rows_) return;
  cells_.erase(cells_.begin() + row);
  --rows_;
  layoutChanged();
}

void GridModel::removeColumn(int column) {
  if (column < 0 || column >= columns_) return;
  for (auto& row : cells_) row.erase(row.begin() + column);
  widths_.erase(widths_.begin() + column);
  kinds_.erase(kinds_.begin() + column);
  --columns_;
  layoutChanged();
}

void GridModel::resetTo(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  cells_.assign(size_t(rows), std::vector<GridCell>(size_t(columns)));
  // Only the cells and kinds are fully reset; widths of columns that remain keep their values, and
  // only added columns get the default.
  widths_.resize(size_t(columns), kDefaultColumnWidth);
  kinds_.assign(size_t(columns), ColumnKind::Text);
  rows_ = rows;
  columns_ = columns;
  layoutChanged();
}

void GridModel::setCursor(int row, int column) {
  // No clamping is done here; only later layout changes pull the cursor back from past the end.
  cursorRow_ = row;
  cursorColumn_ = column;
}

std::vector<QStringList> GridModel::texts() const {
  std::vector<QStringList> out;
  out.reserve(size_t(rows_));
  for (const auto& row : cells_) {
    QStringList line;
    for (const GridCell& c : row) line << c.text;
    out.push_back(line);
  }
  return out;
}

void GridModel::layoutChanged() {
  // The revision increases even inside a batch, so readers can see a change before the batch
  // closes.
  ++layoutRevision_;
  // On an empty grid rows_ - 1 is -1, which puts the cursor back in its "no cell" state.
  if (cursorRow_ >= rows_) cursorRow_ = rows_ - 1;
  if (cursorColumn_ >= columns_) cursorColumn_ = columns_ - 1;
  if (batchDepth_ > 0) return;
  if (onLayoutChanged) onLayoutChanged();
}

void GridModel::endBatch() {
  // An endBatch with no open batch is ignored, so unbalanced calls cannot make the depth negative.
  if (batchDepth_ == 0) return;
  if (--batchDepth_ == 0) layoutChanged();
}

}  // namespace parvel
