/*
 * Shows DesignManagerWindow as a top-level, stay-on-top Qt window that deletes itself when closed.
 * The constructor makes a widget for each model control, connects the user signals into the model
 * and the model's callbacks back to the widgets, then runs create and sizes the window to the
 * model's size. Geometry always comes from the model: resizeEvent passes the new size to the
 * model, and its layout pass calls back into applyGeometry. syncing_ marks refills of the summary
 * controls so that their change signals are ignored. The print preview and the combined query run
 * modally, with stay-on-top lifted while they are open.
 */
#include "design_manager_dialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include "combined_query_dialog.h"
#include "common/grid/grid_print.h"
#include "gui/grid_table_model.h"
#include "gui/stay_on_top.h"
#include "records_grid_view.h"

namespace parvel::records {
namespace {

// 分隔条1: a bar the designer drags up and down; it reports where its top
// edge was and where it went, and the window lays itself out again.
class SplitterBar : public QWidget {
 public:
  // The split cursor shows that the bar resizes vertically.
  explicit SplitterBar(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitVCursor);
  }
  std::function<void(int oldTop, int newTop)> onDragged;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(0, height() / 2, width(), height() / 2);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Only a left press is recorded, in the bar's own coordinates.
    if (e->button() == Qt::LeftButton) pressY_ = int(e->position().y());
  }
  // The bar never moves during the drag, so release y minus press y is the distance moved. For
  // example, a press at 4 released at -36 gives -40, and a bar at 250 reports 250 to 210. pressY_
  // is reset, so a stray second release is ignored.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || pressY_ < 0) return;
    const int delta = int(e->position().y()) - pressY_;
    pressY_ = -1;
    if (delta != 0 && onDragged) onDragged(y(), y() + delta);
  }

 private:
  int pressY_ = -1;
};

// The picture on a band: a small table sign, painted.
QPixmap bandPicture() {
  // 20 by 20, the size the model gives both picture controls.
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(40, 70, 140));
  p.setBrush(QColor(230, 238, 250));
  p.drawRect(2, 3, 15, 13);
  p.drawLine(2, 7, 17, 7);
  p.drawLine(8, 3, 8, 16);
  return pixmap;
}

void styleBand(QLabel* band) {
  band->setAutoFillBackground(true);
  QPalette palette = band->palette();
  palette.setColor(QPalette::Window, QColor(214, 226, 244));
  palette.setColor(QPalette::WindowText, QColor(20, 40, 90));
  band->setPalette(palette);
  QFont font = band->font();
  font.setBold(true);
  band->setFont(font);
  band->setIndent(34);  // clear of the picture on the band
}

}  // namespace

DesignManagerDialog::DesignManagerDialog(DesignContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context) {
  // The window deletes itself on close, which runs the destructor below.
  setAttribute(Qt::WA_DeleteOnClose);
  model_ = std::make_unique<DesignManagerWindow>(*context.database, context.ui);
  DesignManagerWindow& m = *model_;
  setWindowTitle(m.caption());
  setMinimumSize(320, 240);

  // Bands first, so the controls on them stand above them.
  for (const char* name : {"标签1", "标签2"}) {
    // The model's band text starts with spaces. It is trimmed here, and setIndent in styleBand
    // provides the spacing instead.
    auto* band = new QLabel(m.text(QString::fromUtf8(name)).trimmed(), this);
    styleBand(band);
    widgets_.insert(QString::fromUtf8(name), band);
  }
  for (const Control& c : m.controls()) {
    // The bands already made in the loop above are skipped.
    if (widgets_.contains(c.name)) continue;
    QWidget* w = nullptr;
    if (c.name == DesignManagerWindow::kRecordsGrid) {
      w = recordsView_ = new RecordsGridView(m.records(), this);
    } else if (c.name == DesignManagerWindow::kSummaryGrid) {
      summaryView_ = new QTableView(this);
      summaryModel_ = new GridTableModel(m.summary().grid(), summaryView_);
      summaryView_->setModel(summaryModel_);
      // Column widths are applied again each time the summary model's layout changes.
      summaryModel_->onLayoutChanged = [this] {
        applyGridWidths(summaryView_, model_->summary().grid());
      };
      summaryView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
      summaryView_->setSelectionMode(QAbstractItemView::SingleSelection);
      summaryView_->horizontalHeader()->setMinimumSectionSize(8);
      // Each row is one line of the font plus 6 pixels.
      summaryView_->verticalHeader()->setDefaultSectionSize(summaryView_->fontMetrics().height() + 6);
      summaryView_->setContextMenuPolicy(Qt::CustomContextMenu);
      w = summaryView_;
    } else if (c.name == DesignManagerWindow::kSplitter) {
      auto* bar = new SplitterBar(this);
      bar->onDragged = [this](int oldTop, int newTop) { model_->splitterDragged(oldTop, newTop); };
      w = bar;
    } else if (c.name == DesignManagerWindow::kStartDate || c.name == DesignManagerWindow::kEndDate) {
      auto* box = new QDateEdit(this);
      box->setCalendarPopup(true);
      box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      (c.name == DesignManagerWindow::kStartDate ? startDate_ : endDate_) = box;
      w = box;
    } else if (c.name == DesignManagerWindow::kProducts) {
      w = products_ = new QComboBox(this);
    } else if (c.kind == ControlKind::Button) {
      auto* button = new QPushButton(c.label, this);
      const QString name = c.name;
      connect(button, &QPushButton::clicked, this, [this, name] { model_->click(name); });
      w = button;
    } else if (c.kind == ControlKind::Picture) {
      auto* picture = new QLabel(this);
      picture->setPixmap(bandPicture());
      w = picture;
    } else {
      auto* label = new QLabel(c.text, this);
      label->setAttribute(Qt::WA_TranslucentBackground);
      w = label;
    }
    w->setObjectName(c.name);
    widgets_.insert(c.name, w);
  }
  // The pictures are raised so they stay above the bands they sit on.
  for (auto* picture : {widgets_.value(QStringLiteral("图片框1")), widgets_.value(QStringLiteral("图片框2"))})
    picture->raise();

  m.onControlChanged = [this](const QString& name) { syncControl(name); };
  m.onLayout = [this] { applyGeometry(); };
  m.onStayOnTop = [this](bool onTop) { setStayOnTop(this, onTop); };
  m.onOpenQuery = [this] { openQuery(); };
  m.onPrint = [this](const GridModel& grid) { print(grid); };
  // The summary grid's visibility follows the panel, not the control's own visible flag;
  // syncControl does the same.
  m.summary().onVisibilityChanged = [this](bool visible) { summaryView_->setVisible(visible); };

  connect(recordsView_, &RecordsGridView::saveRequested, this,
          [this] { model_->recordsMenu(RecordsMenuItem::Save); });
  connect(recordsView_, &RecordsGridView::menuItemChosen, this,
          [this](RecordsMenuItem item) { model_->recordsMenu(item); });
  connect(summaryView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // The view row goes through GridTableModel::gridRow before it reaches the panel. Moves
            // caused by syncSummary's refills are ignored.
            if (!syncing_ && current.isValid())
              model_->summary().summaryCursorMoved(GridTableModel::gridRow(current), current.column());
          });
  connect(summaryView_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { showSummaryMenu(summaryView_->viewport()->mapToGlobal(pos)); });
  auto dateChanged = [this](QDateEdit* box, bool start) {
    connect(box, &QDateEdit::dateChanged, this, [this, start](const QDate& date) {
      if (syncing_) return;
      SummaryPanel& s = model_->summary();
      // The box keeps its time of day when its date changes.
      if (start) s.startDateChanged(QDateTime(date, s.startDate().time()));
      else s.endDateChanged(QDateTime(date, s.endDate().time()));
      // Each change refills the date boxes, the product list and the column widths from the panel,
      // which may have adjusted the range.
      syncSummary();
    });
  };
  dateChanged(startDate_, true);
  dateChanged(endDate_, false);
  connect(products_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    model_->summary().productPicked(index);
    syncSummary();
  });

  // create runs after every callback is set, so its layout pass and control changes reach the
  // widgets. resize then triggers resizeEvent, which lays the form out again at the real size.
  m.create(QDateTime::currentDateTime());
  syncSummary();
  for (const Control& c : m.controls()) syncControl(c.name);
  resize(m.size());
}

// The model's callbacks are cleared so that nothing from the model reaches this widget while its
// members are torn down.
DesignManagerDialog::~DesignManagerDialog() {
  model_->onControlChanged = nullptr;
  model_->onLayout = nullptr;
  model_->onStayOnTop = nullptr;
  model_->onOpenQuery = nullptr;
  model_->onPrint = nullptr;
  model_->summary().onVisibilityChanged = nullptr;
  summaryModel_->release();
  delete recordsView_;  // before the grid it shows
  recordsView_ = nullptr;
}

void DesignManagerDialog::resizeEvent(QResizeEvent* event) {
  // The base handler runs first. The model then lays out, and calls back into applyGeometry
  // through onLayout.
  QWidget::resizeEvent(event);
  model_->resized(event->size().width(), event->size().height());
}

void DesignManagerDialog::applyGeometry() {
  // Only controls that have a widget are moved.
  for (const Control& c : model_->controls()) {
    if (QWidget* w = widgets_.value(c.name)) w->setGeometry(c.geometry);
  }
}

void DesignManagerDialog::syncControl(const QString& name) {
  const Control& c = model_->control(name);
  QWidget* w = widgets_.value(name);
  if (!w) return;
  w->setGeometry(c.geometry);
  if (name == DesignManagerWindow::kSummaryGrid) {
    // For the summary grid, visibility comes from the panel, and its enabled state is left
    // untouched.
    w->setVisible(model_->summary().gridVisible());
    return;
  }
  w->setVisible(c.visible);
  w->setEnabled(c.enabled);
}

void DesignManagerDialog::syncSummary() {
  syncing_ = true;
  const SummaryPanel& s = model_->summary();
  startDate_->setDate(s.startDate().date());
  endDate_->setDate(s.endDate().date());
  products_->clear();
  products_->addItems(s.productItems());
  products_->setCurrentIndex(s.selectedProduct());
  applyGridWidths(summaryView_, s.grid());
  summaryView_->setVisible(s.gridVisible());
  syncing_ = false;
}

void DesignManagerDialog::showSummaryMenu(const QPoint& globalPos) {
  // When the panel reports the menu as unavailable, a right-click shows nothing.
  if (!model_->summary().menuAvailable()) return;
  QMenu menu(this);
  menu.setTitle(summaryMenuCaption());
  for (const SummaryMenuEntry& entry : summaryMenuEntries()) {
    if (!entry.item) {
      menu.addSeparator();
      continue;
    }
    const SummaryMenuItem item = *entry.item;
    // Each action captures its item by value, so it outlives the loop variable.
    menu.addAction(entry.text, this, [this, item] { model_->summaryMenu(item); });
  }
  menu.exec(globalPos);
}

void DesignManagerDialog::print(const GridModel& grid) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setFullPage(true);  // the margins are the print settings' own
  printer.setDocName(QStringLiteral("数据分类汇总"));
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(QStringLiteral("打印预览"));
  // grid is captured by reference. The preview paints only while exec runs inside this call, and
  // grid outlives that.
  connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&grid](QPrinter* target) {
    GridPrintSettings settings;
    settings.leftMargin = kSummaryLeftMargin;
    settings.rightMargin = kSummaryRightMargin;
    printGrid(grid, *target, settings);
  });
  // Stay-on-top is lifted so the preview can come above this window, and restored after it closes.
  setStayOnTop(this, false);
  preview.exec();
  setStayOnTop(this, true);
}

void DesignManagerDialog::openQuery() {
  // A modal dialog owned by the main window, as the design manager's query.
  CombinedQueryDialog dialog(*context_.database, context_.ui, model_->records(), model_->summary(),
                             parentWidget());
  // Owned by the main window, but opened over the records it searches.
  dialog.move(frameGeometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  // exec blocks until the query closes. The summary controls are then refilled, because the query
  // was given the summary panel.
  dialog.exec();
  syncSummary();
}

}  // namespace parvel::records

namespace parvel {

// Returns nullptr when there is no database. Otherwise it returns the window, which deletes itself
// when closed.
QWidget* createDesignManagerWindow(DesignContext& context, QWidget* parent) {
  if (!context.database) return nullptr;
  return new records::DesignManagerDialog(context, parent);
}

}  // namespace parvel
