#pragma once
// Shows a GridModel in a QTableWidget and hands the designer's edits back:
// cell texts, colours, alignment and column widths follow the model; typing
// in a cell and moving the cursor reach the model. Row 0 and column 0 of the
// model are the grid's headers, so the widget's own header bars are hidden.
#include <QObject>
#include <QTableWidget>

#include "common/grid/grid_model.h"

namespace parvel {

class GridWidgetBinding : public QObject {
  Q_OBJECT
 public:
  // Lives as a child of `table`; the model must outlive it or be released
  // first (release()).
  GridWidgetBinding(GridModel& model, QTableWidget* table);
  ~GridWidgetBinding() override;

  // Cuts the model loose: its callbacks are cleared and no widget signal
  // reaches it any more.
  void release();

 signals:
  // The right mouse button was released over the grid.
  void rightButtonReleased(const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void syncAll();
  void syncCell(int row, int column);
  void releaseModel();

  GridModel* model_;
  QTableWidget* table_;
  const QObject* viewport_;  // only compared
  bool syncing_ = false;
};

}  // namespace parvel
