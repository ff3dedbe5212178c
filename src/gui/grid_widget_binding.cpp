/*
 * Mirrors a GridModel into a QTableWidget, one item per cell, and feeds the user's cell edits,
 * cursor moves and column resizes back into the model. The binding takes over the model's
 * onCellChanged and onLayoutChanged callbacks, which run syncCell and syncAll. syncing_ is set
 * while the binding writes to the table, so the itemChanged, currentCellChanged and sectionResized
 * signals those writes cause are not sent back. A viewport event filter turns right-button
 * releases into rightButtonReleased.
 */
#include "grid_widget_binding.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace parvel {

GridWidgetBinding::GridWidgetBinding(GridModel& model, QTableWidget* table)
    : QObject(table), model_(&model), table_(table), viewport_(table->viewport()) {
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  // Rows as high as their text, not the style's roomy default: a zone table
  // of eight rows then shows whole in its window.
  const int rowHeight = table_->fontMetrics().height() + 6;
  table_->verticalHeader()->setMinimumSectionSize(rowHeight);
  table_->verticalHeader()->setDefaultSectionSize(rowHeight);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed starts an edit as soon as a key is typed on the current cell.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->viewport()->installEventFilter(this);

  // Replaces any callbacks the model already had.
  model_->onCellChanged = [this](int row, int column) { syncCell(row, column); };
  model_->onLayoutChanged = [this] { syncAll(); };
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (syncing_ || !model_) return;
    // Widget row and column equal model row and column, because the model's row 0 and column 0 are
    // shown as ordinary cells.
    model_->setText(item->row(), item->column(), item->text());
  });
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (!syncing_ && model_) model_->setCursor(row, column);
  });
  connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int width) {
            if (!syncing_ && model_) model_->setColumnWidth(column, width);
          });
  syncAll();
}

// The table may be half destroyed here (the binding is its child): only the
// model is let go; the connections end with this object.
GridWidgetBinding::~GridWidgetBinding() { releaseModel(); }

void GridWidgetBinding::releaseModel() {
  if (!model_) return;
  model_->onCellChanged = nullptr;
  model_->onLayoutChanged = nullptr;
  model_ = nullptr;
}

void GridWidgetBinding::release() {
  if (!model_) return;
  releaseModel();
  // Only the table's own signals are cut; the header's sectionResized handler stays connected but
  // does nothing once model_ is null.
  disconnect(table_, nullptr, this, nullptr);
}

void GridWidgetBinding::syncAll() {
  if (!model_) return;
  syncing_ = true;
  table_->setRowCount(model_->rowCount());
  table_->setColumnCount(model_->columnCount());
  // Column widths are set while syncing_ is on, so the resize signals they raise are not written
  // back.
  for (int c = 0; c < model_->columnCount(); ++c) table_->setColumnWidth(c, model_->columnWidth(c));
  for (int r = 0; r < model_->rowCount(); ++r)
    for (int c = 0; c < model_->columnCount(); ++c) syncCell(r, c);
  // The cursor is applied only when the model reports it inside the grid; otherwise the current
  // cell stays as it is.
  if (model_->contains(model_->cursorRow(), model_->cursorColumn()))
    table_->setCurrentCell(model_->cursorRow(), model_->cursorColumn());
  syncing_ = false;
}

void GridWidgetBinding::syncCell(int row, int column) {
  if (!model_ || !model_->contains(row, column)) return;
  // The flag is saved and restored because syncAll calls this with it already set. Clearing it
  // here would let syncAll's later writes reach the model.
  const bool wasSyncing = syncing_;
  syncing_ = true;
  QTableWidgetItem* item = table_->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    table_->setItem(row, column, item);
  }
  if (item->text() != model_->text(row, column)) item->setText(model_->text(row, column));
  const QColor colour = model_->background(row, column);
  // An invalid colour gives an empty brush, so a cleared colour falls back to the table's default.
  item->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
  const QColor textColour = model_->foreground(row, column);
  item->setForeground(textColour.isValid() ? QBrush(textColour) : QBrush());
  const Qt::Alignment alignment = model_->alignment(row, column);
  // A zero alignment in the model shows as left and vertically centred.
  item->setTextAlignment(alignment ? alignment : (Qt::AlignLeft | Qt::AlignVCenter));
  syncing_ = wasSyncing;
}

bool GridWidgetBinding::eventFilter(QObject* watched, QEvent* event) {
  // Compared, never reached through the table: events still come while the
  // table is being destroyed.
  if (watched == viewport_ && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) emit rightButtonReleased(mouse->globalPosition().toPoint());
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace parvel
