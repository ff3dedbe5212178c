/*
 * Presents a GridModel to Qt views, with rows shifted by one so grid row 0 becomes the horizontal
 * header. The constructor installs the grid's change callbacks: a change in row 0 is reported as a
 * header change, any other cell as a data change, and a layout change as a full reset followed by
 * onLayoutChanged. After release() the model reports no rows, no columns and no data.
 */
#include "grid_table_model.h"

#include <QBrush>

namespace parvel {

GridTableModel::GridTableModel(GridModel& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid) {
  // Row 0 has no view index. Grid cell (3, 2) is view index (2, 2).
  grid_->onCellChanged = [this](int row, int column) {
    if (row == 0) {
      emit headerDataChanged(Qt::Horizontal, column, column);
    } else {
      const QModelIndex i = indexOf(row, column);
      emit dataChanged(i, i);
    }
  };
  grid_->onLayoutChanged = [this] {
    beginResetModel();
    endResetModel();
    if (onLayoutChanged) onLayoutChanged();
  };
}

GridTableModel::~GridTableModel() { release(); }

void GridTableModel::release() {
  if (!grid_) return;
  grid_->onCellChanged = nullptr;
  grid_->onLayoutChanged = nullptr;
  // The reset around the nulling makes views drop their indexes before the counts fall to zero.
  beginResetModel();
  grid_ = nullptr;
  endResetModel();
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
  // One row less for the header row, floored at 0 so an empty grid shows no rows instead of -1.
  return grid_ && !parent.isValid() ? std::max(grid_->rowCount() - 1, 0) : 0;
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
  return grid_ && !parent.isValid() ? grid_->columnCount() : 0;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !index.isValid()) return {};
  const int row = gridRow(index);
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return grid_->text(row, column);
    case Qt::BackgroundRole: {
      const QColor c = grid_->background(row, column);
      return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::ForegroundRole: {
      const QColor c = grid_->foreground(row, column);
      return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::TextAlignmentRole: {
      const Qt::Alignment a = grid_->alignment(row, column);
      // A zero alignment returns nothing, so the view keeps its default.
      return a ? QVariant(int(a)) : QVariant();
    }
    default:
      return {};
  }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!grid_) return {};
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return grid_->text(0, section);
  // Rows are numbered from 1: view row 0, which is grid row 1, shows 1.
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!grid_ || !index.isValid() || role != Qt::EditRole) return false;
  // With onEdited set the grid is left untouched and the handler decides; true is returned either
  // way.
  if (onEdited) onEdited(gridRow(index), index.column(), value.toString());
  else grid_->setText(gridRow(index), index.column(), value.toString());
  return true;
}

}  // namespace parvel
