/*
 * Wraps a CombinedQueryWindow model in a modal Qt dialog. The constructor creates a widget for
 * each model control at the model's geometry and connects the user signals to the model. The
 * model's callbacks push changes back through syncControl and syncConditions, with syncing_ set so
 * that signals raised by those refills do not go back into the model. The results display runs on
 * displayTimer_: onDisplayStarted starts it with interval 0, and each timeout copies rows in
 * batches until the slice time is used up, then updates the progress bar. Closing, rejecting or
 * destroying the dialog stops both the timer and the model's display.
 */
#include "combined_query_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace parvel::records {
namespace {

// A slice of the display stays well under a frame's time, so the dialog
// keeps painting and answering the stop button.
constexpr qint64 kSliceMs = 8;
// Rows per displayStep call. Time is checked only between calls, so a slice can run past kSliceMs
// by up to one batch.
constexpr int kRowsPerCheck = 64;

}  // namespace

CombinedQueryDialog::CombinedQueryDialog(DesignDatabase& db, Interaction& ui, RecordsGrid& records,
                                         SummaryPanel& summary, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(std::make_unique<CombinedQueryWindow>(db, ui, records, summary)) {
  CombinedQueryWindow& m = *model_;
  setWindowTitle(m.caption());
  setModal(true);
  setFixedSize(574, 360);
  // The model reads wall-clock milliseconds through this clock.
  m.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("高级选择夹"));
  tabs_->setGeometry(0, 0, 574, 360);
  tabs_->addTab(new QWidget, QStringLiteral("综合条件快速搜索"));
  auto* resultsPage = new QWidget;
  tabs_->addTab(resultsPage, QStringLiteral("搜索结果"));
  auto* resultsGrid = new QTableWidget(resultsPage);  // never filled
  resultsGrid->setObjectName(QStringLiteral("高级表格1"));
  resultsGrid->setGeometry(8, 8, 552, 296);

  // The search tab's controls stand on the tab control at their places.
  for (const Control& c : m.controls()) {
    QWidget* w = nullptr;
    const QString name = c.name;
    // The condition list is a flat four-column tree. The current row's index goes to the model,
    // and this is -1 when no item is current.
    if (c.name == CombinedQueryWindow::kConditionList) {
      list_ = new QTreeWidget(this);
      list_->setRootIsDecorated(false);
      list_->setColumnCount(4);
      list_->setHeaderLabels({QStringLiteral("字段"), QStringLiteral("运算符"), QStringLiteral("条件"),
                              QStringLiteral("关系")});
      const int widths[] = {150, 150, 200, 48};
      for (int i = 0; i < 4; ++i) list_->setColumnWidth(i, widths[i]);
      connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!syncing_) model_->selectCondition(list_->indexOfTopLevelItem(list_->currentItem()));
      });
      w = list_;
    } else if (c.name == CombinedQueryWindow::kValueDate) {
      date_ = new QDateEdit(m.valueDate(), this);
      date_->setCalendarPopup(true);
      date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) { model_->setValueDate(d); });
      w = date_;
    } else if (c.kind == ControlKind::Combo) {
      auto* box = new QComboBox(this);
      // activated fires on user choices, not on setCurrentIndex. syncing_ also guards against
      // refills triggered while syncing.
      connect(box, qOverload<int>(&QComboBox::activated), this, [this, name](int index) {
        if (!syncing_) model_->select(name, index);
      });
      w = box;
    } else if (c.kind == ControlKind::Edit) {
      auto* edit = new QLineEdit(this);
      // textEdited is used, not textChanged, so the setText calls in syncControl do not echo back
      // into the model.
      connect(edit, &QLineEdit::textEdited, this,
              [this, name](const QString& text) { model_->setText(name, text); });
      w = edit;
    } else if (c.kind == ControlKind::Button) {
      auto* button = new QPushButton(c.label, this);
      connect(button, &QPushButton::clicked, this, [this, name] { model_->click(name); });
      w = button;
    } else {
      w = new QLabel(c.text, this);
    }
    // Each widget is found again later through its control name in widgets_.
    w->setObjectName(c.name);
    w->setGeometry(c.geometry);
    widgets_.insert(c.name, w);
  }
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("进度条2"));
  progress_->setGeometry(10, 315, 552, 8);
  progress_->setRange(0, CombinedQueryWindow::kProgressMaximum);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  widgets_.insert(progress_->objectName(), progress_);
  // The "shown" property holds the model's visibility. Leaving the first tab hides all of these
  // controls, and returning to it shows only those marked shown.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    for (QWidget* w : std::as_const(widgets_)) w->setVisible(index == 0 && w->property("shown").toBool());
  });

  m.onControlChanged = [this](const QString& name) { syncControl(name); };
  m.onConditionsChanged = [this] { syncConditions(); };
  // With interval 0, a slice runs each time the event loop has handled pending events, so painting
  // and the stop button get their turn between slices.
  m.onDisplayStarted = [this] { displayTimer_.start(0); };
  connect(&displayTimer_, &QTimer::timeout, this, [this] { displaySlice(); });

  // create can already fire callbacks. Every control is synced again afterwards, and the progress
  // bar is marked shown so that a tab switch leaves it visible.
  m.create();
  for (const Control& c : m.controls()) syncControl(c.name);
  progress_->setProperty("shown", true);
  syncConditions();
}

// The callbacks are cleared so the model, destroyed after this body, cannot call into a dialog
// that is being torn down.
CombinedQueryDialog::~CombinedQueryDialog() {
  displayTimer_.stop();
  model_->stopDisplay();
  model_->onControlChanged = nullptr;
  model_->onConditionsChanged = nullptr;
  model_->onDisplayStarted = nullptr;
}

void CombinedQueryDialog::syncControl(const QString& name) {
  QWidget* w = widgets_.value(name);
  if (!w) return;
  syncing_ = true;
  const Control& c = model_->control(name);
  w->setProperty("shown", c.visible);
  w->setVisible(c.visible && tabs_->currentIndex() == 0);
  w->setEnabled(c.enabled);
  if (auto* box = qobject_cast<QComboBox*>(w)) {
    box->clear();
    box->addItems(c.items);
    box->setCurrentIndex(c.selected);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    // The text is compared first, so the model echoing back the text just typed does not reset the
    // edit's cursor.
    if (edit->text() != c.text) edit->setText(c.text);
  } else if (auto* button = qobject_cast<QPushButton*>(w)) {
    button->setText(c.label);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(c.text);
  }
  // The progress bar follows every update of the progress label.
  if (name == CombinedQueryWindow::kProgressLabel) progress_->setValue(model_->progress());
  syncing_ = false;
}

void CombinedQueryDialog::syncConditions() {
  syncing_ = true;
  list_->clear();
  for (const ShownCondition& c : model_->conditions())
    list_->addTopLevelItem(new QTreeWidgetItem({c.field, c.op, c.value, c.relation}));
  syncing_ = false;
}

void CombinedQueryDialog::displaySlice() {
  QElapsedTimer slice;
  slice.start();
  bool more = true;
  while (more && slice.elapsed() < kSliceMs) more = model_->displayStep(kRowsPerCheck);
  longestSlice_ = std::max(longestSlice_, slice.elapsed());
  progress_->setValue(model_->progress());
  // The timer stops once displayStep reports that no rows are left.
  if (!more) displayTimer_.stop();
}

void CombinedQueryDialog::closeEvent(QCloseEvent* event) {
  // Closing ends a running display as a stop would.
  displayTimer_.stop();
  model_->stopDisplay();
  QDialog::closeEvent(event);
}

void CombinedQueryDialog::reject() {
  displayTimer_.stop();
  model_->stopDisplay();
  QDialog::reject();
}

}  // namespace parvel::records
