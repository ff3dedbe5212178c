/*
 * Holds the design records in a GridModel whose row 0 carries the field names and whose later rows
 * each hold one record. LoadTableIntoGrid fills the grid from a recordset and sizes its columns,
 * and saveRecords writes it back to the Mdots table. A view edits by calling moveCursor and then
 * finishEdit. finishEdit recomputes the derived columns of that row and moves the cursor one
 * column right, and cursorMoved repaints the row highlight and reports the move through
 * onCursorMoved. Copy only remembers a row range in one CopiedRowRange shared by all grids. A grid
 * that is the copy source snapshots the copied texts when it is destroyed, so a later grid can
 * still paste them.
 */
#include "records_grid.h"

#include <cmath>

#include "common/dates.h"
#include "common/numbers.h"

namespace parvel::records {
namespace {

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kDateColumnWidth = 67;  // 14 bytes of "1899年12月30日" × 4.8
// Columns 3 to 20 are inputs typed by the designer. The seven derived values are written to
// columns 21 to 27.
constexpr int kFirstInputColumn = 3;
constexpr int kLastInputColumn = 20;
constexpr int kFirstDerivedColumn = 21;
constexpr double kPi = 3.1415926535;

const QStringList kLayoutTypes{QStringLiteral("交叉布点"), QStringLiteral("直排布点"),
                               QStringLiteral("乱数布点")};

// Columns of the records (field positions minus one).
enum Col {
  kNumber = 0, kProduct = 1, kDate = 2, kLength = 3, kWidth = 4, kLamps = 6, kLampPitch = 7,
  kLampToEdge = 8, kSpread = 9, kLampToView = 10, kDarkLength = 11, kLayoutType = 12,
  kInitialDiameter = 13, kInitialPitchX = 14, kInitialPitchY = 15, kBetweenDiameter = 16,
  kEdgeDiameter = 17, kFinalDiameter = 18, kFinalPitchX = 19, kFinalPitchY = 20,
};

// A division by zero gives an infinite or NaN float, and such a value is shown as kNotANumberText
// instead of digits.
QString fixedOrMark(float value, int decimals) {
  return std::isfinite(value) ? toFixed(double(value), decimals) : kNotANumberText;
}

// The area of a round dot with diameter d is πd²/4; for example, d = 1 gives about 0.7854.
float dotArea(float d) { return float(double(d * d) * kPi / 4); }

// The head of a record number (all but its last character) and its last
// character as a digit (0 when it is none).
QString headOf(const QString& number) { return number.left(number.size() - 1); }
// For example, "A13" gives 3, and a number ending in a letter gives 0.
int lastOf(const QString& number) {
  if (number.isEmpty()) return 0;
  const QChar c = number.back();
  return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

// A null value gives an empty cell. Picture fields are never shown as text.
QString cellTextOf(const QVariant& value, int type) {
  if (value.isNull()) return {};
  switch (columnKindOfFieldType(type)) {
    case ColumnKind::Number: return toText(value.toDouble());
    case ColumnKind::Date: return dateText(storedDate(value));
    case ColumnKind::Check: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ColumnKind::Picture: return {};
    default: return value.toString();
  }
}

}  // namespace

ColumnKind columnKindOfFieldType(int type) {
  // Any type code not listed here is treated as Text.
  switch (type) {
    case 2: case 3: case 4: case 5: case 14: case 18: case 19: case 20: case 21: case 131:
      return ColumnKind::Number;
    case 7: case 133: case 134: case 135:
      return ColumnKind::Date;
    case 11:
      return ColumnKind::Check;
    case 12: case 16: case 17: case 128: case 132: case 204: case 205:
      return ColumnKind::Picture;
    default:
      return ColumnKind::Text;
  }
}

// ASCII counts one byte and any other UTF-16 unit two. A low surrogate adds nothing, so a
// surrogate pair totals two. For example, "ab日" gives 4.
int multibyteLength(const QString& text) {
  int bytes = 0;
  for (const QChar c : text) bytes += c.unicode() < 0x80 ? 1 : (c.isLowSurrogate() ? 0 : 2);
  return bytes;
}

void HighlightCurrentRow(GridModel& grid) {
  const int last = grid.rowCount() - 1;
  const int columns = grid.columnCount();
  // Row 0, the header, is never cleared; only the data rows lose their background before the
  // cursor's row is painted.
  grid.setBlockBackground(1, last, 0, columns - 1, QColor());
  const int row = grid.cursorRow();
  if (row >= 0) grid.setBlockBackground(row, row, 0, columns - 1, grid.headerBackground());
}

QString recordsMenuCaption() { return QStringLiteral("表格1右键菜单"); }

const std::vector<RecordsMenuEntry>& recordsMenuEntries() {
  using I = RecordsMenuItem;
  // The list is built once, on first use. Each separator has empty text and no item.
  static const std::vector<RecordsMenuEntry> entries = {
      {QStringLiteral("添加记录"), I::Add},       {QStringLiteral("插入记录"), I::Insert},
      {QStringLiteral("删除记录"), I::Delete},    {{}, std::nullopt},
      {QStringLiteral("复制记录"), I::Copy},      {QStringLiteral("粘贴记录"), I::Paste},
      {{}, std::nullopt},                         {QStringLiteral("保存数据"), I::Save},
      {QStringLiteral("导出数据"), I::Export},    {QStringLiteral("导入数据"), I::Import},
      {{}, std::nullopt},                         {QStringLiteral("导出订单"), I::ExportOrder},
      {QStringLiteral("打印订单"), I::PrintOrder},
  };
  return entries;
}

CopiedRowRange& copiedRowRange() {
  // One range is shared by every grid in the process, so a copy in one window can be pasted in
  // another.
  static CopiedRowRange range;
  return range;
}

RecordsGrid::RecordsGrid() = default;

RecordsGrid::~RecordsGrid() {
  CopiedRowRange& range = copiedRowRange();
  // The snapshot is taken only when this grid is the copy source.
  if (range.grid != this) return;
  // Keep the copied rows for the next window.
  range.keptRows.clear();
  // The r <= lastRow() test skips copied rows that were deleted after the copy.
  for (int r = range.first; r <= range.last && r <= lastRow(); ++r) {
    QStringList row;
    for (int c = 0; c < grid_.columnCount(); ++c) row << grid_.text(r, c);
    range.keptRows.push_back(row);
  }
  range.grid = nullptr;
}

void RecordsGrid::LoadTableIntoGrid(DesignDatabase& db, const QString& table, Interaction& ui) {
  const bool opened = OpenTable(db, table, ui);
  Recordset& rs = db.记录集;
  // When the table fails to open, the grid gets a header row and no columns. Recordset field 0 is
  // never shown, so grid column c holds field c + 1.
  const int records = opened ? rs.recordCount() : 0;
  const int fields = opened ? rs.fieldCount() : 1;
  grid_.resetTo(records + 1, std::max(fields - 1, 0));
  std::vector<int> types(size_t(std::max(fields, 0)));
  std::vector<double> widths(size_t(std::max(fields - 1, 0)));
  for (int f = 1; f < fields; ++f) {
    types[size_t(f)] = rs.fieldType(f);
    grid_.setText(0, f - 1, rs.fieldName(f));
    grid_.setColumnKind(f - 1, columnKindOfFieldType(types[size_t(f)]));
    // Each width starts from the column's current width, and the record loop below can only
    // replace it.
    widths[size_t(f - 1)] = grid_.columnWidth(f - 1);
  }
  rs.moveFirst();
  for (int k = 1; k <= records; ++k, rs.moveNext()) {
    for (int f = 1; f < fields; ++f) {
      const QString text = cellTextOf(rs.value(f), types[size_t(f)]);
      grid_.setText(k, f - 1, text);
      const ColumnKind kind = grid_.columnKind(f - 1);
      if (kind == ColumnKind::Date) {
        widths[size_t(f - 1)] = kDateColumnWidth;
      } else if (kind == ColumnKind::Text) {
        // A text column widens to trunc(6.6 × bytes) only when that exceeds its width by more than
        // kTolerance. For example, "交叉布点" is 8 bytes, giving 52.8, so the width becomes 52.
        const double wanted = 6.6 * multibyteLength(text);
        if (wanted - widths[size_t(f - 1)] > kTolerance) widths[size_t(f - 1)] = std::trunc(wanted);
      }
    }
  }
  for (int c = 0; c < grid_.columnCount(); ++c) grid_.setColumnWidth(c, int(widths[size_t(c)]));
  grid_.setBlockAlignment(0, lastRow(), 0, grid_.columnCount() - 1, kCentre);
  // With no records, lastRow() is 0, so the cursor lands on the header row.
  moveCursor(lastRow(), 0);
  CloseTable(db);
}

void RecordsGrid::applyPresentation() {
  const int last = lastRow();
  const int columns = grid_.columnCount();
  // Column 0 is centred, columns 1 and 2 are left-aligned, and columns 3 onward are right-aligned.
  // The header row keeps the centring set at load.
  grid_.setBlockAlignment(1, last, 0, 0, kCentre);
  grid_.setBlockAlignment(1, last, 1, 2, kLeft);
  grid_.setBlockAlignment(1, last, 3, columns - 1, kRight);
  applyTextColour();
}

void RecordsGrid::applyTextColour() {
  grid_.setBlockForeground(1, lastRow(), kFirstInputColumn, kLastInputColumn, kInputTextColour);
}

void RecordsGrid::applyCreationRules() {
  applyPresentation();
  // Each derived column is sized from its header; for example, a header of four CJK characters is
  // 8 bytes, giving a width of 56.
  for (int c = kFirstDerivedColumn; c < grid_.columnCount(); ++c)
    grid_.setColumnWidth(c, 7 * multibyteLength(grid_.text(0, c)));
}

void RecordsGrid::moveCursor(int row, int column) {
  grid_.setCursor(row, column);
  cursorMoved();
}

void RecordsGrid::cursorMoved() {
  HighlightCurrentRow(grid_);
  // Entering the layout-type column loads its three choices and turns the column into a List,
  // which makes the view's delegate open a combo box. The items stay set until saveRecords clears
  // them.
  if (grid_.cursorColumn() == kLayoutTypeColumn) {
    listItems_ = kLayoutTypes;
    if (grid_.columnKind(kLayoutTypeColumn) != ColumnKind::List)
      grid_.setColumnKind(kLayoutTypeColumn, ColumnKind::List);
  }
  if (onCursorMoved) onCursorMoved();
}

void RecordsGrid::finishEdit(const QString& text) {
  // The text goes into the cursor's cell, so the caller must first move the cursor to the edited
  // cell, as the view does.
  grid_.setText(grid_.cursorRow(), grid_.cursorColumn(), text);
  RecomputeDerivedValues();
}

void RecordsGrid::setSelection(int firstRow, int lastRow) {
  // The two bounds are stored in order. Passing -1 for both means no block is selected.
  selectionFirst_ = std::min(firstRow, lastRow);
  selectionLast_ = std::max(firstRow, lastRow);
}

void RecordsGrid::RecomputeDerivedValues() {
  const int r = grid_.cursorRow();
  const int c = grid_.cursorColumn();
  // The recompute is skipped, and the cursor does not advance, on the header row, on a row whose
  // number cell reads "合计", outside the input columns, and when the edited value counts as zero.
  if (r < 1 || r > lastRow()) return;
  if (grid_.text(r, 0) == u"合计" || c < kFirstInputColumn || c > kLastInputColumn) return;
  if (isZero(numberOf(grid_.text(r, c)))) return;

  auto value = [&](int column) { return float(numberOf(grid_.text(r, column))); };
  const float length = value(kLength);
  const float width = value(kWidth);
  const int lamps = int(std::trunc(value(kLamps)));
  const float lampPitch = value(kLampPitch);
  float lampToEdge = value(kLampToEdge);
  const float spread = value(kSpread);
  const float lampToView = value(kLampToView);
  float darkLength = value(kDarkLength);
  const bool randomLayout = grid_.text(r, kLayoutType) == u"乱数布点";
  const float initialDiameter = value(kInitialDiameter);
  const float initialCell = value(kInitialPitchX) * value(kInitialPitchY);
  const float betweenDiameter = value(kBetweenDiameter);
  const float edgeDiameter = value(kEdgeDiameter);
  const float finalDiameter = value(kFinalDiameter);
  const float finalCell = value(kFinalPitchX) * value(kFinalPitchY);

  // A missing lamp-to-edge distance centres the lamps in the width. For example, width 100, 3
  // lamps and pitch 30 give (100 − 60) / 2 = 20.
  if (isZero(lampToEdge)) lampToEdge = (width - float(lamps - 1) * lampPitch) / 2;
  if (isZero(darkLength) && !isZero(spread) && !isZero(lampPitch)) {
    // The angle is half the spread plus 10 degrees. For example, spread 60 gives 40°. With pitch
    // 30 and lamp-to-view 5, the dark length is 15 / tan 40° − 5 ≈ 12.88.
    const double angle = (double(spread) * 0.5 + 10) * kPi / 180;
    darkLength = float(double(lampPitch * 0.5f) / std::tan(angle)) - lampToView;
  }

  float initialRatio, finalRatio, betweenRatio, edgeRatio;
  if (!randomLayout) {
    // For a regular layout, the ratio is dot area over the remaining cell area. For example, d = 1
    // with a 2 × 2 cell gives 0.7854 / 3.2146 ≈ 0.2443. The between and edge dots use the initial
    // cell.
    auto ratio = [](float diameter, float cell) {
      const float area = dotArea(diameter);
      return area / (cell - area);
    };
    initialRatio = ratio(initialDiameter, initialCell);
    finalRatio = ratio(finalDiameter, finalCell);
    betweenRatio = ratio(betweenDiameter, initialCell);
    edgeRatio = ratio(edgeDiameter, initialCell);
  } else {
    // For a random layout, the diameter columns are read as percentages; for example, 25 gives
    // 0.25.
    initialRatio = initialDiameter / 100;
    finalRatio = finalDiameter / 100;
    betweenRatio = betweenDiameter / 100;
    edgeRatio = edgeDiameter / 100;
  }
  // A zero length, pitch or edge distance makes these slopes infinite or NaN, which fixedOrMark
  // then shows as kNotANumberText. The between-lamps slope is measured over half a pitch.
  const float lengthwiseSlope = (finalRatio - initialRatio) / length;
  const float betweenLampsSlope = (betweenRatio - initialRatio) * 2 / lampPitch;
  const float edgeSlope = (edgeRatio - initialRatio) / lampToEdge;

  grid_.setText(r, kLampToEdge, fixedOrMark(lampToEdge, 2));
  grid_.setText(r, kDarkLength, fixedOrMark(darkLength, 2));
  // The order here fixes the columns: slopes in 21 to 23, then the initial, final, between and
  // edge ratios in 24 to 27.
  const float derived[] = {lengthwiseSlope, betweenLampsSlope, edgeSlope, initialRatio,
                           finalRatio,      betweenRatio,      edgeRatio};
  for (int i = 0; i < 7; ++i) grid_.setText(r, kFirstDerivedColumn + i, fixedOrMark(derived[i], 4));

  const int n = lastRow();
  // Whatever row was edited, the last row gets default spread and layout type once its product is
  // filled and those cells are still empty.
  if (!grid_.text(n, kProduct).isEmpty()) {
    if (grid_.text(n, kSpread).isEmpty()) grid_.setText(n, kSpread, QStringLiteral("60"));
    if (grid_.text(n, kLayoutType).isEmpty()) grid_.setText(n, kLayoutType, kLayoutTypes[0]);
  }
  applyTextColour();
  // Moving right raises onCursorMoved, so a bound view follows the cursor to the next cell.
  if (c + 1 < grid_.columnCount()) moveCursor(r, c + 1);
}

void RecordsGrid::FillNewRecordDefaults(int r) {
  if (r < 1 || r > lastRow()) return;
  if (r == 1) {
    if (lastRow() >= 2) {
      const QString next = grid_.text(2, kNumber);
      // Row 1 takes its number from row 2, lowered by one, and also row 2's date. For example,
      // "A13" gives "A12".
      grid_.setText(1, kNumber, headOf(next) + QString::number(lastOf(next) - 1));
      grid_.setText(1, kDate, grid_.text(2, kDate));
    } else {
      // The first record of an empty table: nothing to number it from, so
      // the designer types its number; it is made today.
      grid_.setText(1, kNumber, QString());
      grid_.setText(1, kDate, dateText(today()));
    }
  } else {
    const QString previous = grid_.text(r - 1, kNumber);
    grid_.setText(r, kDate, grid_.text(r - 1, kDate));
    // A later row takes the previous row's number plus one and the previous row's date. If the row
    // below carries that same previous number, the new row repeats it instead.
    grid_.setText(r, kNumber, headOf(previous) + QString::number(lastOf(previous) + 1));
    if (r + 1 <= lastRow() && grid_.text(r + 1, kNumber) == previous)
      grid_.setText(r, kNumber, grid_.text(r + 1, kNumber));
  }
  grid_.setText(r, kSpread, QStringLiteral("60"));
  grid_.setText(r, kLayoutType, kLayoutTypes[0]);
}

void RecordsGrid::addRecord() {
  // The cursor does not move here, so onCursorMoved is not raised; only the highlight is
  // repainted.
  grid_.setRowCount(grid_.rowCount() + 1);
  FillNewRecordDefaults(lastRow());
  applyPresentation();
  HighlightCurrentRow(grid_);
}

void RecordsGrid::insertRecord() {
  // The row is never inserted above row 1, so the header stays first. The cursor keeps its row
  // index, which is now the new row.
  const int row = std::max(grid_.cursorRow(), 1);
  grid_.insertRow(row);
  grid_.setCursor(row, std::max(grid_.cursorColumn(), 0));
  FillNewRecordDefaults(row);
  applyPresentation();
  cursorMoved();
}

void RecordsGrid::deleteRecord() {
  const int row = grid_.cursorRow();
  if (row < 1 || row > lastRow()) return;
  grid_.removeRow(row);
  // The cursor is clamped to the new last row. With no records left, it lands on row 0.
  grid_.setCursor(std::min(row, lastRow()), grid_.cursorColumn());
  cursorMoved();
}

void RecordsGrid::copyRecords() {
  int first = selectionFirst_, last = selectionLast_;
  // With no block selected, the cursor's row is copied. The range is clamped to data rows, so
  // copying from the header row does nothing.
  if (first < 0) first = last = grid_.cursorRow();
  first = std::max(first, 1);
  last = std::min(last, lastRow());
  if (first > last) return;
  CopiedRowRange& range = copiedRowRange();
  range.grid = this;
  range.first = first;
  range.last = last;
  // Only row numbers are kept here; the texts are read at paste time, or from the snapshot once
  // this grid is destroyed.
  range.keptRows.clear();
}

void RecordsGrid::pasteRecords() {
  const CopiedRowRange& range = copiedRowRange();
  if (range.empty()) return;
  const int d = grid_.cursorRow();
  // A paste starting at the cursor's row overwrites rows without adding any, and it stops at the
  // last row.
  if (d < 1) return;  // the header row holds the field names
  std::vector<QStringList> rows;
  if (range.grid == this) {
    // Read first, so overlapping source and target rows paste what was copied.
    for (int r = range.first; r <= range.last; ++r) {
      QStringList row;
      for (int c = 0; c < grid_.columnCount(); ++c) row << grid_.text(r, c);
      rows.push_back(row);
    }
  } else {
    rows = range.keptRows;
  }
  for (int i = 0; i < int(rows.size()) && d + i <= lastRow(); ++i)
    for (int j = 0; j < grid_.columnCount() && j < rows[size_t(i)].size(); ++j)
      grid_.setText(d + i, j, rows[size_t(i)][j]);
}

bool RecordsGrid::saveRecords(DesignDatabase& db, Interaction& ui) {
  listItems_.clear();
  // All data rows are selected before the grid is written to Mdots, and the drop-down items are
  // dropped.
  setSelection(1, lastRow());
  return SaveTableFromGrid(ui, grid_, db, QStringLiteral("Mdots"));
}

}  // namespace parvel::records
