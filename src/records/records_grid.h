#pragma once
// 高级表格1 of the design manager, without widgets: the records of Mdots,
// one row each under a header row of field names, the commands under it and
// on its right-button menu, and the ratios and slopes derived from each
// record as the designer edits it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/grid/grid_model.h"
#include "common/interaction.h"
#include "table_routines.h"

namespace parvel::records {

// Column kind of a field type code.
ColumnKind columnKindOfFieldType(int type);

// Paints every data row with the grid's background and the cursor's row with
// the header background.
void HighlightCurrentRow(GridModel& grid);

// Byte length of a text in the system's multibyte code page (CJK characters
// take two bytes), which column widths are measured in.
int multibyteLength(const QString& text);

// The text written for a derived value that is no finite number (a zero
// divisor), so the designer sees which input is missing.
inline const QString kNotANumberText = QStringLiteral("#DIV/0!");

class RecordsGrid {
 public:
  static constexpr int kLayoutTypeColumn = 12;
  static inline const QColor kInputTextColour{0, 0, 128};

  RecordsGrid();
  ~RecordsGrid();
  RecordsGrid(const RecordsGrid&) = delete;
  RecordsGrid& operator=(const RecordsGrid&) = delete;

  GridModel& grid() { return grid_; }
  const GridModel& grid() const { return grid_; }
  // The last data row (0 when there are no records).
  int lastRow() const { return grid_.rowCount() - 1; }

  // The day new records take when there is no record to copy it from.
  std::function<QDate()> today = [] { return QDate::currentDate(); };

  // LoadTableIntoGrid: every record of the table, then the cursor on the
  // last row, column 0.
  void LoadTableIntoGrid(DesignDatabase& db, const QString& table, Interaction& ui);
  // The rules applied when the window is created: alignment, text colour and
  // the widths of the derived columns.
  void applyCreationRules();
  void applyPresentation();  // alignment and colour of the data rows
  void applyTextColour();

  // Events of the grid.
  void moveCursor(int row, int column);   // raises the cursor-moved event
  void finishEdit(const QString& text);   // typed into the cursor's cell
  void setSelection(int firstRow, int lastRow);  // a block of rows; -1 none

  // The drop-down list the grid shows for the cursor's cell.
  const QStringList& listItems() const { return listItems_; }

  // Commands.
  void addRecord();
  void insertRecord();
  void deleteRecord();
  void copyRecords();
  void pasteRecords();
  bool saveRecords(DesignDatabase& db, Interaction& ui);

  void RecomputeDerivedValues();
  void FillNewRecordDefaults(int row);

  // Called after a command changed the grid's rows (for a bound view).
  std::function<void()> onCursorMoved;

 private:
  void cursorMoved();

  GridModel grid_;
  QStringList listItems_;
  int selectionFirst_ = -1;
  int selectionLast_ = -1;
};

// "表格1右键菜单", the records grid's right-button menu, in order; an entry
// without an item is a separator. The window runs export and import; the two
// order entries have no action.
enum class RecordsMenuItem { Add, Insert, Delete, Copy, Paste, Save, Export, Import, ExportOrder, PrintOrder };
struct RecordsMenuEntry {
  QString text;
  std::optional<RecordsMenuItem> item;
};
QString recordsMenuCaption();
const std::vector<RecordsMenuEntry>& recordsMenuEntries();

// What "复制记录" remembered: the grid and its rows. It outlives the window;
// when the window closes, the copied rows' texts are kept so a paste into
// the next window still has them.
struct CopiedRowRange {
  const RecordsGrid* grid = nullptr;
  int first = -1;
  int last = -1;
  std::vector<QStringList> keptRows;  // once the grid is gone
  bool empty() const { return first < 0; }
};
CopiedRowRange& copiedRowRange();

}  // namespace parvel::records
