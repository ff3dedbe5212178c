/*
 * Qt dialog around a DensityLayoutForm, built for the laser random and smart windows by the two
 * factory functions at the end. The constructor makes the grid's group and table widget before
 * completeSetup, so the form builder places the other fields around them. It then binds the form's
 * stay-on-top, progress and control-changed callbacks to this dialog. A right-button release on
 * the grid opens a menu of grid edits plus the preview and luminance windows. Those windows are
 * made once and marked changed whenever the grid changes. The destructor clears the callbacks that
 * point back at the dialog.
 */
#include "density_layout_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QWindow>

#include "gui/grid_widget_binding.h"
#include "gui/stay_on_top.h"
#include "layout/density/design_record_capture.h"
#include "layout/density/laser_random_layout_window.h"
#include "layout/density/smart_layout_window.h"
#include "field_preview_window.h"
#include "luminance/gui/luminance_view.h"
#include "shape_sketch.h"

namespace parvel {
namespace {

// Labels that controlChanged treats specially; the constructor runs it once for each that the form
// has.
const QString kRandomLabel = QStringLiteral("标签25");
const QString kNoteLabel = QStringLiteral("标签3");

}  // namespace

DensityLayoutDialog::DensityLayoutDialog(std::unique_ptr<DensityLayoutForm> model,
                                         const QRect& tablePlace, const QSize& size,
                                         DesignContext& context, QWidget* parent)
    : DesignWindow(std::move(model), context, parent, Setup::Deferred) {
  DensityLayoutForm& f = form();
  // The grid's group is made here so the grid can sit inside it; the form
  // builder adds the group's other fields around it.
  const Control& tableControl = f.control(DensityLayoutForm::kTable);
  // The table control's group field names the group control the grid goes into.
  const Control& group = f.control(tableControl.group);
  auto* box = new QGroupBox(group.text, formArea());
  box->setObjectName(group.name);
  box->setGeometry(group.geometry);
  grid_ = new QTableWidget(box);
  grid_->setObjectName(DensityLayoutForm::kTable);
  grid_->setGeometry(tablePlace);
  binding_ = new GridWidgetBinding(f.table(), grid_);
  connect(binding_, &GridWidgetBinding::rightButtonReleased, this, [this](const QPoint& at) {
    // A fresh menu is built for each release and deleted once exec returns.
    QMenu* menu = createGridMenu(this);
    menu->exec(at);
    delete menu;
  });

  // Runs only after the grid exists, since the builder adds the other fields of the grid's group
  // around it.
  completeSetup();
  // Every group keeps the place the model gives it; the random-coefficient
  // row of the laser window lies below its group's edge, out of sight.
  for (const Control& c : f.controls()) {
    // Groups without a valid geometry are left where the builder put them.
    if (c.kind != ControlKind::Group || !c.geometry.isValid()) continue;
    if (auto* box = findChild<QGroupBox*>(c.name)) {
      // Clearing the minimum size lets a group take a model size smaller than its contents want.
      box->setMinimumSize(0, 0);
      box->setGeometry(c.geometry);
    }
  }
  fixSize(size);

  // The model knows which fields a left-button release concerns.
  for (QLineEdit* edit : formArea()->findChildren<QLineEdit*>()) edit->installEventFilter(this);
  f.onStayOnTop = [this](bool onTop) { setStayOnTop(onTop); };
  f.onProgress = [this](double done, bool cancellable) { return showProgress(done, cancellable); };
  // Any callback already bound is kept and called before this dialog's own handler.
  auto bound = f.onControlChanged;
  f.onControlChanged = [this, bound](const QString& name) {
    if (bound) bound(name);
    controlChanged(name);
  };
  // Applies the picture, note text and colour once at start, since no change notice has come for
  // them yet.
  for (const QString& name : {DensityLayoutForm::kPicture, kRandomLabel, kNoteLabel})
    if (f.has(name)) controlChanged(name);
}

DensityLayoutDialog::~DensityLayoutDialog() {
  // Cleared so that no progress or stay-on-top call reaches this dialog once it is being
  // destroyed.
  form().onStayOnTop = nullptr;
  form().onProgress = nullptr;
  binding_->release();
}

QMenu* DensityLayoutDialog::createGridMenu(QWidget* parent) {
  auto* menu = new QMenu(gridEditMenuCaption(), parent);
  menu->setTitle(gridEditMenuCaption());
  for (const GridEditEntry& entry : gridEditMenuEntries()) {
    if (!entry.item) {
      menu->addSeparator();
      continue;
    }
    const GridEditItem item = *entry.item;
    menu->addAction(entry.text, this, [this, item] { form().gridEdit(item, context().ui); });
  }
  menu->addSeparator();
  menu->addAction(kFieldPreviewItem, this, [this] { showPreview(); });
  menu->addAction(kLuminanceItem, this, [this] { showLuminance(); });
  return menu;
}

bool DensityLayoutDialog::showProgress(double done, bool cancellable) {
  // The final report deletes the dialog, and the next placement makes a new one.
  if (done >= 1.0) {
    delete progress_;
    progress_ = nullptr;
    return true;
  }
  if (!progress_) {
    // Over the drawing window the dots go into; this window is hidden by then.
    cad::Application* app = context().cad.application();
    // Falls back to this dialog as parent when the CAD host has no widget.
    QWidget* drawing = app ? dynamic_cast<QWidget*>(app->host()) : nullptr;
    progress_ = new QProgressDialog(QStringLiteral("正在布点..."), QStringLiteral("取消"), 0, 1000,
                                    drawing ? drawing : this);
    progress_->setWindowTitle(QStringLiteral("网点布置"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(500);  // quick runs show nothing
    // The dialog stays open at its maximum until the final report deletes it.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
  }
  // The first call that cannot be cancelled removes the button and relabels the dialog; later
  // calls find no button and skip this.
  if (!cancellable && progress_->findChild<QPushButton*>()) {
    progress_->setLabelText(QStringLiteral("正在绘制网点..."));
    progress_->setCancelButton(nullptr);
  }
  // The share maps to 0–1000: a done of 0.25 becomes 250.
  progress_->setValue(int(done * 1000));
  // Lets the dialog paint and see a cancel click while the placement loop runs.
  QCoreApplication::processEvents();
  // A call that cannot be cancelled always returns true.
  return !(cancellable && progress_->wasCanceled());
}

void DensityLayoutDialog::showPreview() {
  // Made once and kept. The grid's edit signals and its row and column insert and remove signals
  // all mark it changed.
  if (!preview_) {
    preview_ = new FieldPreviewWindow(form(), this);
    auto changed = [this] { preview_->changed(); };
    connect(grid_, &QTableWidget::itemChanged, preview_, changed);
    connect(grid_->model(), &QAbstractItemModel::rowsInserted, preview_, changed);
    connect(grid_->model(), &QAbstractItemModel::rowsRemoved, preview_, changed);
    connect(grid_->model(), &QAbstractItemModel::columnsInserted, preview_, changed);
    connect(grid_->model(), &QAbstractItemModel::columnsRemoved, preview_, changed);
    // Beside the design window, which keeps its size.
    preview_->move(frameGeometry().right() + 8, frameGeometry().top());
  }
  // Refreshed on each request, also when it already exists.
  preview_->refresh();
  preview_->show();
  preview_->raise();
}

void DensityLayoutDialog::showLuminance() {
  if (!luminance_) {
    luminance_ = new LuminanceView(form(), this);
    auto changed = [this] { luminance_->changed(); };
    connect(grid_, &QTableWidget::itemChanged, luminance_, changed);
    connect(grid_->model(), &QAbstractItemModel::rowsInserted, luminance_, changed);
    connect(grid_->model(), &QAbstractItemModel::rowsRemoved, luminance_, changed);
    connect(grid_->model(), &QAbstractItemModel::columnsInserted, luminance_, changed);
    connect(grid_->model(), &QAbstractItemModel::columnsRemoved, luminance_, changed);
    // Beside the target preview when it is open, else beside the window.
    const QRect beside = preview_ && preview_->isVisible() ? preview_->frameGeometry() : frameGeometry();
    luminance_->move(beside.right() + 8, beside.top());
  }
  luminance_->refresh();
  luminance_->show();
  luminance_->raise();
}

bool DensityLayoutDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only observes: the event always goes on to DesignWindow.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    form().mouseReleased(watched->objectName());
  return DesignWindow::eventFilter(watched, event);
}

void DensityLayoutDialog::controlChanged(const QString& name) {
  if (preview_) preview_->changed();
  if (luminance_) luminance_->changed();
  DensityLayoutForm& f = form();
  if (name == DensityLayoutForm::kPicture) {
    if (auto* picture = findChild<QLabel*>(name)) {
      // Falls back to 128×128 when the label has no contents area yet.
      const QSize size = picture->contentsRect().isEmpty() ? QSize(128, 128) : picture->contentsRect().size();
      picture->setPixmap(shapeSketch(f.text(name), size, sketchLabels(f)));
    }
  } else if (name == kNoteLabel) {
    // The note's line breaks are CR LF; a label wants LF alone.
    if (auto* note = findChild<QLabel*>(name)) note->setText(QString(f.text(name)).remove(u'\r'));
  } else if (f.textColour(name).isValid()) {
    // Only names given a non-default colour get their palette changed.
    if (auto* label = findChild<QLabel*>(name)) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, f.textColour(name));
      label->setPalette(palette);
    }
  }
}

void DensityLayoutDialog::setStayOnTop(bool onTop) { parvel::setStayOnTop(this, onTop); }

// The table place and window size differ between the two windows.
QWidget* createLaserRandomLayoutWindow(DesignContext& context, QWidget* parent) {
  return new DensityLayoutDialog(std::make_unique<LaserRandomLayoutWindow>(context.params),
                                 QRect(8, 24, 249, 184), QSize(589, 444), context, parent);
}

QWidget* createSmartLayoutWindow(DesignContext& context, QWidget* parent) {
  auto form = std::make_unique<SmartLayoutWindow>(context.params);
  if (context.database) {
    // The hook is set only when a database exists. It captures context by reference, so context
    // must outlive the window.
    form->captureDesignRecord = [&context](SmartLayoutWindow& window) {
      CaptureDesignRecord(window, *context.database, context.ui, QDate::currentDate());
    };
  }
  return new DensityLayoutDialog(std::move(form), QRect(8, 98, 249, 216), QSize(589, 360), context,
                                 parent);
}

}  // namespace parvel
