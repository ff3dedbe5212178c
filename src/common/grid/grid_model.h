#pragma once
// A grid's contents without widgets: text cells with their own colours and
// alignment, column widths and column kinds, and the cursor. The zone tables
// of the density windows are such grids; a QTableWidget only mirrors one.
#include <QColor>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace parvel {

// What ExportGridCsv and ImportGridCsv need of a grid, so any grid of the
// system (also one kept elsewhere than in a GridModel) can be exchanged.
class CsvGrid {
 public:
  virtual ~CsvGrid() = default;
  virtual int rowCount() const = 0;
  virtual int columnCount() const = 0;
  virtual QString text(int row, int column) const = 0;
  // Empties every cell, returns colours, alignment and column kinds to the
  // grid's defaults, then sets the size.
  virtual void resetTo(int rows, int columns) = 0;
  virtual void setText(int row, int column, const QString& text) = 0;
};

// Cell kinds a grid column may declare; an import makes every column Text.
enum class ColumnKind { Text, Number, Date, List, Check, Picture };

// Colours are kept as packed RGB with a flag for "the grid's default", so a
// grid of a hundred thousand records stays small.
struct GridCell {
  QString text;
  QRgb background = 0;
  QRgb foreground = 0;
  quint16 alignment = 0;      // Qt::Alignment; 0: the grid's default
  bool hasBackground = false;
  bool hasForeground = false;
};

class GridModel : public CsvGrid {
 public:
  static constexpr int kDefaultColumnWidth = 64;
  static QColor defaultHeaderBackground() { return QColor(218, 226, 238); }

  GridModel(int rows = 0, int columns = 0);

  int rowCount() const override { return rows_; }
  int columnCount() const override { return columns_; }
  bool contains(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
  }

  // Out-of-range reads give an empty text; out-of-range writes are ignored.
  QString text(int row, int column) const override;
  void setText(int row, int column, const QString& text) override;
  QColor background(int row, int column) const;
  void setBackground(int row, int column, const QColor& colour);
  QColor foreground(int row, int column) const;  // text colour; invalid: default
  void setForeground(int row, int column, const QColor& colour);
  Qt::Alignment alignment(int row, int column) const;
  void setAlignment(int row, int column, Qt::Alignment alignment);

  // The same for a block of cells (rows r1..r2, columns c1..c2, clipped to
  // the grid); only cells that change are reported.
  void setBlockBackground(int r1, int r2, int c1, int c2, const QColor& colour);
  void setBlockForeground(int r1, int r2, int c1, int c2, const QColor& colour);
  void setBlockAlignment(int r1, int r2, int c1, int c2, Qt::Alignment alignment);

  int columnWidth(int column) const;
  void setColumnWidth(int column, int width);
  ColumnKind columnKind(int column) const;
  void setColumnKind(int column, ColumnKind kind);

  QColor headerBackground() const { return headerBackground_; }
  void setHeaderBackground(const QColor& colour) { headerBackground_ = colour; }

  // Row and column counts change at the bottom and right; kept cells keep
  // their texts and formats.
  void setRowCount(int rows);
  void setColumnCount(int columns);
  void insertRow(int before);
  void insertColumn(int before);
  void removeRow(int row);
  void removeColumn(int column);
  void resetTo(int rows, int columns) override;

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  void setCursor(int row, int column);

  // Copies the texts (and, when asked, the alignment) of a row of another
  // grid into a row of this one, column by column as far as both reach.
  void copyCells(const GridModel& source, int sourceRow, int row, bool withAlignment);

  // Many changes at once: while a batch is open no change is reported; when
  // the last batch closes, one layout change tells a bound view to read
  // everything again.
  void beginBatch() { ++batchDepth_; }
  void endBatch();

  // Counts changes of shape, widths and kinds; a reader that formatted the
  // grid can tell whether rows moved since.
  quint64 layoutRevision() const { return layoutRevision_; }

  // Every row's texts, for dumps and tests.
  std::vector<QStringList> texts() const;

  // For a bound widget: one cell changed (text, colour or alignment), or the
  // shape or the widths changed and everything must be read again.
  std::function<void(int row, int column)> onCellChanged;
  std::function<void()> onLayoutChanged;

 private:
  GridCell* cell(int row, int column);
  const GridCell* cell(int row, int column) const;
  template <class Apply>
  void forBlock(int r1, int r2, int c1, int c2, Apply apply);
  void cellChanged(int row, int column) {
    if (batchDepth_ > 0) return;
    if (onCellChanged) onCellChanged(row, column);
  }
  void layoutChanged();

  int rows_ = 0;
  int columns_ = 0;
  std::vector<std::vector<GridCell>> cells_;  // by row
  std::vector<int> widths_;
  std::vector<ColumnKind> kinds_;
  QColor headerBackground_ = defaultHeaderBackground();
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  quint64 layoutRevision_ = 0;
  int batchDepth_ = 0;
};

// Opens a batch of changes for the life of a scope.
class GridBatch {
 public:
  explicit GridBatch(GridModel& grid) : grid_(grid) { grid_.beginBatch(); }
  ~GridBatch() { grid_.endBatch(); }
  GridBatch(const GridBatch&) = delete;
  GridBatch& operator=(const GridBatch&) = delete;

 private:
  GridModel& grid_;
};

}  // namespace parvel
