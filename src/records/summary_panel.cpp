/*
 * Fills the summary grid from the records grid, keeping rows whose column-2 date text falls
 * between start_ and end_. BuildSummary copies all such rows, or only those whose column 1 equals
 * the picked product, in one pass; the query display adds them one at a time through beginDisplay,
 * appendRecord and finishDisplay. Both paths start from shapeLikeRecords, which copies the records
 * grid's header and column setup. Both end in finishWithAverages, which appends the average row
 * and shows the grid. RefillGroupList builds the product list with the same date test, and
 * LocateRecordFromSummary moves the records cursor to the record equal to the summary row under
 * the cursor.
 */
#include "summary_panel.h"

#include <QSet>

#include "common/numbers.h"
#include "date_text.h"

namespace parvel::records {
namespace {

// Columns 21 to 27 are averaged; the loop in finishWithAverages also stops at the grid's last
// column, so a narrower grid averages fewer of them.
constexpr int kFirstDerivedColumn = 21;
constexpr int kLastDerivedColumn = 27;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

SummaryPanel::SummaryPanel(RecordsGrid& records) : records_(records) {}

bool SummaryPanel::inRange(const QString& dateText) const {
  const qint64 key = gridDateKey(dateText);
  // A negative key from gridDateKey never matches; otherwise both ends are inclusive, so a record
  // dated on start_ or end_ itself is in range.
  return key >= 0 && dateKey(start_) <= key && key <= dateKey(end_);
}

void SummaryPanel::setVisible(bool visible) {
  // Only a real change reaches onVisibilityChanged, so repeated hides or shows fire the callback
  // once.
  if (visible_ == visible) return;
  visible_ = visible;
  if (onVisibilityChanged) onVisibilityChanged(visible);
}

void SummaryPanel::shapeLikeRecords() {
  const GridModel& source = records_.grid();
  const int columns = source.columnCount();
  // Header row 0 plus one empty data row; callers resize it afterwards.
  grid_.resetTo(2, columns);
  for (int c = 0; c < columns; ++c) {
    grid_.setText(0, c, source.text(0, c));
    grid_.setColumnKind(c, source.columnKind(c));
    grid_.setColumnWidth(c, source.columnWidth(c));
  }
  grid_.setHeaderBackground(source.headerBackground());
  grid_.setBlockAlignment(0, 1, 0, columns - 1, kCentre);
  grid_.setAlignment(1, 1, kLeft);
}

void SummaryPanel::copyRecord(int recordRow, int summaryRow, bool withAlignment) {
  grid_.copyCells(records_.grid(), recordRow, summaryRow, withAlignment);
}

void SummaryPanel::finishWithAverages(int matched) {
  const int columns = grid_.columnCount();
  // matched data rows plus the header and the average row: with 3 matches the grid has 5 rows and
  // row 4 holds the averages.
  grid_.setRowCount(matched + 2);
  // With no match the grid keeps the header and one empty row, and setVisible is not called, so a
  // grid the caller hid stays hidden.
  if (matched == 0) return;  // stays hidden
  for (int c = kFirstDerivedColumn; c <= kLastDerivedColumn && c < columns; ++c) {
    double sum = 0;
    // Cells are read through numberOf and the sum over rows 1..matched is divided by matched, e.g.
    // 1.5, 2 and 2.5 give 2.0000 with four decimals.
    for (int r = 1; r <= matched; ++r) sum += numberOf(grid_.text(r, c));
    grid_.setText(matched + 1, c, toFixed(sum / matched, 4));
  }
  grid_.setText(matched + 1, 0, kAverage);
  grid_.setBlockAlignment(1, matched + 1, 3, columns - 1, kRight);
  setVisible(true);
}

void SummaryPanel::BuildSummary(const QString& filter) {
  // An inverted range leaves the grid and its visibility untouched.
  if (start_ > end_) return;
  setVisible(false);
  // The batch object lives until this method returns, so every change below happens within it.
  GridBatch batch(grid_);
  shapeLikeRecords();
  const GridModel& source = records_.grid();
  const bool all = filter == kAllProducts;
  // The matching rows first, so the grid grows once.
  std::vector<int> matching;
  for (int i = 1; i < source.rowCount(); ++i) {
    if (!inRange(source.text(i, 2))) continue;
    if (all || source.text(i, 1) == filter) matching.push_back(i);
  }
  // The rows must exist before copyRecord fills them; finishWithAverages then adds one more for
  // the averages.
  grid_.setRowCount(int(matching.size()) + 1);
  for (size_t m = 0; m < matching.size(); ++m) copyRecord(matching[m], int(m) + 1, true);
  finishWithAverages(int(matching.size()));
}

void SummaryPanel::ResetSummaryGrid() {
  if (start_ > end_) return;
  GridBatch batch(grid_);
  shapeLikeRecords();
}

void SummaryPanel::RefillGroupList() {
  // The all-products item always comes first, then each in-range product once, in the order first
  // seen.
  productItems_ = {kAllProducts};
  const GridModel& source = records_.grid();
  QSet<QString> added;
  for (int i = 1; i < source.rowCount(); ++i) {
    if (!inRange(source.text(i, 2))) continue;
    const QString product = source.text(i, 1);
    if (added.contains(product)) continue;
    added.insert(product);
    productItems_ << product;
  }
  // A selection past the end of the new, possibly shorter list falls back to the first item.
  if (selectedProduct_ >= productItems_.size()) selectedProduct_ = 0;
}

void SummaryPanel::LocateRecordFromSummary() {
  const int r = grid_.cursorRow();
  // Row 0 is the header; a cursor outside the data rows does nothing.
  if (r < 1 || r >= grid_.rowCount()) return;
  HighlightCurrentRow(grid_);
  const GridModel& source = records_.grid();
  const int lastColumn = grid_.columnCount() - 1;
  for (int i = 1; i < source.rowCount(); ++i) {
    bool same = source.text(i, 0) == grid_.text(r, 0);
    // A record matches only when column 0 and every summary column up to the last are equal as
    // text; the first such record wins and later ones are not checked.
    for (int j = 1; same && j <= lastColumn; ++j) same = source.text(i, j) == grid_.text(r, j);
    if (same) {
      records_.moveCursor(i, 0);
      return;
    }
  }
}

void SummaryPanel::startDateChanged(const QDateTime& date) {
  start_ = date;
  selectedProduct_ = 0;
  ResetSummaryGrid();
  RefillGroupList();
  selectedProduct_ = 0;
}

void SummaryPanel::endDateChanged(const QDateTime& date) {
  end_ = date;
  selectedProduct_ = 0;
  ResetSummaryGrid();
  RefillGroupList();
  selectedProduct_ = 0;
}

void SummaryPanel::productPicked(int index) {
  // An out-of-range index is ignored and the selection stays as it was.
  if (index < 0 || index >= productItems_.size()) return;
  selectedProduct_ = index;
  BuildSummary(productItems_[index]);
}

void SummaryPanel::summaryCursorMoved(int row, int column) {
  grid_.setCursor(row, column);
  LocateRecordFromSummary();
}

bool SummaryPanel::menuAvailable() const {
  const QString first = grid_.text(1, 0);
  // The menu opens only when the first data row has text and that text is not the literal shown.
  return !first.isEmpty() && first != u"合计";
}

void SummaryPanel::deleteCursorRow() {
  const int r = grid_.cursorRow();
  if (r < 1 || r >= grid_.rowCount()) return;
  grid_.removeRow(r);
}

void SummaryPanel::beginDisplay() {
  setVisible(false);
  displayed_ = 0;
  grid_.beginBatch();
  shapeLikeRecords();
  grid_.setRowCount(1);
}

void SummaryPanel::appendRecord(int recordRow) {
  // displayed_ counts the appended records; the grid grows by one row each call and row displayed_
  // receives the copy.
  ++displayed_;
  grid_.setRowCount(displayed_ + 1);
  // Rows past the records grid (deleted since the query ran) come out empty.
  if (recordRow >= 1 && recordRow < records_.grid().rowCount()) copyRecord(recordRow, displayed_, false);
}

void SummaryPanel::finishDisplay() {
  // finishWithAverages runs inside the batch that beginDisplay opened, so beginDisplay must come
  // before any appendRecord.
  finishWithAverages(displayed_);
  grid_.endBatch();
}

}  // namespace parvel::records
