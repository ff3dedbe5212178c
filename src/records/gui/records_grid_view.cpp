/*
 * Shows a RecordsGrid in a table view and keeps the two in step. Edits, right-button commands and
 * a changed current cell all go to the RecordsGrid. The grid's cursor comes back through
 * onCursorMoved and followCursor, which run through a zero-delay timer so that an open editor
 * closes first. following_ stops the echo between the view's currentChanged and the grid's cursor
 * callback, and the destructor unhooks that callback.
 */
#include "records_grid_view.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace parvel::records {
namespace {

// Edits a list column with a drop-down of the grid's list items.
class ListDelegate : public QStyledItemDelegate {
 public:
  ListDelegate(RecordsGrid& records, QObject* parent) : QStyledItemDelegate(parent), records_(records) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // Only columns the grid marks as List get a combo box; any other column keeps the default
    // editor.
    if (records_.grid().columnKind(index.column()) != ColumnKind::List)
      return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    box->addItems(records_.listItems());
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // findText gives -1 for a value that is not among the items, which leaves the box with no
      // current item.
      box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // The item's text is stored, not its index, so the cell holds the same words the list shows.
      model->setData(index, box->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  RecordsGrid& records_;
};

}  // namespace

RecordsGridView::RecordsGridView(RecordsGrid& records, QWidget* parent)
    : QTableView(parent), records_(&records), model_(new GridTableModel(records.grid(), this)) {
  setModel(model_);
  setItemDelegate(new ListDelegate(records, this));
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(8);  // the grid decides the widths
  setContextMenuPolicy(Qt::CustomContextMenu);

  model_->onEdited = [this](int row, int column, const QString& text) {
    // The edit belongs to the cursor's cell; the rules may move the cursor
    // on, which the view follows once the editor has closed.
    records_->moveCursor(row, column);
    records_->finishEdit(text);
    // The deferred call lets the editor close before the view jumps to wherever finishEdit left
    // the cursor.
    QTimer::singleShot(0, this, [this] { followCursor(); });
  };
  model_->onLayoutChanged = [this] {
    applyWidths();
    QTimer::singleShot(0, this, [this] { followCursor(); });
  };
  records_->onCursorMoved = [this] {
    // While following_ is set, the view is itself moving the grid's cursor, so there is nothing to
    // follow.
    if (!following_) QTimer::singleShot(0, this, [this] { followCursor(); });
  };
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // Setting following_ around moveCursor keeps the grid's onCursorMoved callback from
            // scheduling a followCursor for a move the view just made.
            if (following_ || !current.isValid()) return;
            following_ = true;
            records_->moveCursor(GridTableModel::gridRow(current), current.column());
            following_ = false;
          });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    if (rows.isEmpty()) {
      records_->setSelection(-1, -1);
      return;
    }
    // Takes the lowest and highest row among the selected cells. The +1 shifts view rows into grid
    // rows, whose row 0 holds the field names.
    int first = rows.front().row(), last = first;
    for (const QModelIndex& i : rows) {
      first = std::min(first, i.row());
      last = std::max(last, i.row());
    }
    // A single-row selection is reported as none, so copyRecords falls back to the cursor's row.
    if (first == last) records_->setSelection(-1, -1);  // a single row: the cursor's
    else records_->setSelection(first + 1, last + 1);
  });
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { showMenu(viewport()->mapToGlobal(pos)); });
  applyWidths();
  followCursor();
}

RecordsGridView::~RecordsGridView() {
  // Unhooks the callback so the grid, which may outlive this view, no longer calls into it.
  if (records_) records_->onCursorMoved = nullptr;
  model_->release();
}

// Scales every grid width by one factor, which is never below 1. For example, if the date text
// measures 90 pixels, the factor is (90 + 10) / 67 ≈ 1.49, and a 67-wide date column becomes 99.
void applyGridWidths(QTableView* view, const GridModel& grid) {
  // 67 pixels held "1899年12月30日" in that font.
  const double factor =
      std::max(1.0, (view->fontMetrics().horizontalAdvance(QStringLiteral("1899年12月30日")) + 10) / 67.0);
  for (int c = 0; c < grid.columnCount(); ++c) view->setColumnWidth(c, int(grid.columnWidth(c) * factor));
}

void RecordsGridView::applyWidths() { applyGridWidths(this, records_->grid()); }

void RecordsGridView::followCursor() {
  const GridModel& grid = records_->grid();
  const QModelIndex target = model_->indexOf(grid.cursorRow(), grid.cursorColumn());
  // When the cursor has no view cell, or the view is already there, nothing is done, so no extra
  // currentChanged is raised.
  if (!target.isValid() || target == currentIndex()) return;
  following_ = true;
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  scrollTo(target);
  following_ = false;
}

void RecordsGridView::mousePressEvent(QMouseEvent* event) {
  // The right button moves the cursor before the menu opens, as grids do.
  if (event->button() == Qt::RightButton) {
    const QModelIndex at = indexAt(event->position().toPoint());
    // A right click inside the selection leaves it alone, so the menu's copy still acts on the
    // whole selected block.
    if (at.isValid() && !selectionModel()->isSelected(at)) setCurrentIndex(at);
  }
  QTableView::mousePressEvent(event);
}

void RecordsGridView::showMenu(const QPoint& globalPos) {
  QMenu menu(this);
  menu.setTitle(recordsMenuCaption());
  for (const RecordsMenuEntry& entry : recordsMenuEntries()) {
    if (!entry.item) {
      menu.addSeparator();
      continue;
    }
    const RecordsMenuItem item = *entry.item;
    // The item is captured by value, because the entry it came from is a loop variable.
    menu.addAction(entry.text, this, [this, item] { run(item); });
  }
  menu.exec(globalPos);
}

void RecordsGridView::run(RecordsMenuItem item) {
  switch (item) {
    case RecordsMenuItem::Add: records_->addRecord(); break;
    case RecordsMenuItem::Insert: records_->insertRecord(); break;
    case RecordsMenuItem::Delete: records_->deleteRecord(); break;
    case RecordsMenuItem::Copy: records_->copyRecords(); break;
    case RecordsMenuItem::Paste: records_->pasteRecords(); break;
    // The view cannot save by itself; the window that owns the database handles the signal.
    case RecordsMenuItem::Save: emit saveRequested(); break;
    // Export, import and both order entries are left to the window.
    default: emit menuItemChosen(item); break;
  }
}

}  // namespace parvel::records
