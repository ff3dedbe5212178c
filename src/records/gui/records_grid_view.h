#pragma once
// The records grid on screen: a QTableView over the RecordsGrid's cells, a
// drop-down list editor where the grid names one, and the right-button menu.
// Every designer action goes to the RecordsGrid; the view only follows it.
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "gui/grid_table_model.h"
#include "records/records_grid.h"

namespace parvel::records {

// Gives a view the grid's column widths. The widths are counted for the
// narrow CJK font the records were first kept with; on this screen's font
// they are widened by the same factor, so a date column still shows a whole
// date.
void applyGridWidths(QTableView* view, const GridModel& grid);

class RecordsGridView : public QTableView {
  Q_OBJECT
 public:
  RecordsGridView(RecordsGrid& records, QWidget* parent = nullptr);
  ~RecordsGridView() override;

  RecordsGrid& records() { return *records_; }
  // Puts the view's current cell where the grid's cursor is.
  void followCursor();

 signals:
  // Menu entries the window carries out: export, import and the inert ones.
  void menuItemChosen(parvel::records::RecordsMenuItem item);
  // "保存数据" from the menu (the window saves with its database).
  void saveRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void applyWidths();
  void showMenu(const QPoint& globalPos);
  void run(RecordsMenuItem item);

  RecordsGrid* records_;
  GridTableModel* model_;
  bool following_ = false;
};

}  // namespace parvel::records
