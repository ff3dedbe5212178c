#pragma once
// A GridModel as a Qt item model for a QTableView: row 0 of the grid is the
// view's header, rows 1.. are its rows. Cell texts, colours and alignment
// follow the grid; an edit the designer finishes is handed to `onEdited`
// instead of being written here, so the window's rules decide what happens.
// Unlike a QTableWidget it keeps no item per cell, so a grid of a hundred
// thousand records shows at once.
#include <QAbstractTableModel>
#include <functional>

#include "common/grid/grid_model.h"

namespace parvel {

class GridTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The model's callbacks are taken over; release() gives them back.
  GridTableModel(GridModel& grid, QObject* parent = nullptr);
  ~GridTableModel() override;
  void release();

  GridModel* grid() const { return grid_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Grid row and column of a view index, and back.
  static int gridRow(const QModelIndex& index) { return index.row() + 1; }
  QModelIndex indexOf(int gridRow, int column) const { return index(gridRow - 1, column); }

  // A finished edit of a grid cell (grid row, column, the new text).
  std::function<void(int row, int column, const QString& text)> onEdited;
  // The grid's shape or widths changed (after the view was reset).
  std::function<void()> onLayoutChanged;

 private:
  GridModel* grid_;
};

}  // namespace parvel
