/*
 * Runs the built-in CAD window: it builds the view, the command-line dock and the menus, wires
 * their signals to the prompt and file logic, and creates the Application with the window as its
 * host and one empty document. A timer compares the active drawing and its revision with what was
 * last seen, so the picture and the title follow changes nobody announced. getPoint and getText
 * block their caller in a nested QEventLoop inside waitForAnswer, which answerPoint or answerText
 * end after storing the result. Clicks, area picks and submitted text reach these answers. While a
 * prompt waits, pointLoop_ is non-null: undo and redo refuse, new and open are disabled, and
 * closing is deferred. Dialogs go through ui_ when set, otherwise through real Qt dialogs.
 */
#include "cad_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include "cad/drawing.h"
#include "cad/dxf_writer.h"
#include "command_line.h"
#include "common/numbers.h"
#include "drawing_view.h"
#include "cad/point_input.h"

namespace parvel::cad {

namespace {

const char* const kTitle = "Parvel CAD";
const char* const kDxfFilter = "DXF文件 (*.dxf)";
const char* const kSaveQuestion = "图形已修改，是否保存？";
// How often the window looks for drawing changes nobody announced (entities
// added without Update): the title's "*" and the picture follow within this.
constexpr int kPollMs = 250;
// A click at the "选择对象:" prompt picks within this many pixels of it.
constexpr double kPickPixels = 3;

// Serves both the status-bar coordinates and the echo of a clicked point, so both show the same
// rounding.
QString pointText(double x, double y) { return toFixed(x, 4) + QStringLiteral(", ") + toFixed(y, 4); }

// Adds ".dxf" only when the name has no suffix at all: "plate" becomes "plate.dxf", while
// "plate.txt" stays as it is.
QString withDxfSuffix(const QString& path) {
  return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".dxf") : path;
}

}  // namespace

// The view, command line and label are made without a parent; Qt takes ownership once they are set
// as the central widget, the dock's widget and a status-bar widget.
CadWindow::CadWindow(QWidget* parent)
    : QMainWindow(parent), view_(new DrawingView), commandLine_(new CommandLine), coordinates_(new QLabel) {
  resize(1024, 720);
  setCentralWidget(view_);

  auto* dock = new QDockWidget(QStringLiteral("命令行"), this);
  dock->setObjectName("commandLineDock");
  // The dock can be moved or floated but, lacking DockWidgetClosable, never closed, so the prompts
  // always have a visible line.
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  dock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
  dock->setWidget(commandLine_);
  addDockWidget(Qt::BottomDockWidgetArea, dock);

  coordinates_->setMinimumWidth(220);
  statusBar()->addPermanentWidget(coordinates_);
  buildMenus();

  connect(view_, &DrawingView::cursorMoved, this,
          [this](QPointF p) { coordinates_->setText(pointText(p.x(), p.y())); });
  // A click outside a point prompt is dropped here; a picked point always has z 0.
  connect(view_, &DrawingView::pointClicked, this, [this](QPointF p) {
    if (isWaitingForPoint()) answerPoint(CadPoint{p.x(), p.y(), 0}, pointText(p.x(), p.y()));
  });
  connect(view_, &DrawingView::areaPicked, this, &CadWindow::areaPicked);
  connect(view_, &DrawingView::escapePressed, this, &CadWindow::cancelPoint);
  connect(view_, &DrawingView::textTyped, commandLine_, &CommandLine::insertTyped);
  connect(commandLine_, &CommandLine::submitted, this, &CadWindow::commandSubmitted);
  connect(commandLine_, &CommandLine::escapePressed, this, &CadWindow::cancelPoint);

  // Created only after the view and the command line are wired, so its first callbacks already
  // reach working widgets. The added document gives the window a drawing from the start.
  app_ = std::make_unique<Application>(this);
  app_->documents()->Add();
  view_->setApplication(app_.get());
  updateTitle();

  // Catches changes made without entitiesChanged, such as entities added without Update.
  connect(&pollTimer_, &QTimer::timeout, this, &CadWindow::pollDrawing);
  pollTimer_.start(kPollMs);
}

// Stops the poll and ends any waiting prompt loop, then detaches the host and the view before the
// application goes, so its teardown finds neither.
CadWindow::~CadWindow() {
  pollTimer_.stop();
  if (pointLoop_) pointLoop_->exit();
  // The application's teardown must not call back into a half-destroyed window.
  app_->setHost(nullptr);
  view_->setApplication(nullptr);
  app_.reset();
}

void CadWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件"));
  newAction_ = file->addAction(QStringLiteral("新建"), this, &CadWindow::newDrawing);
  newAction_->setShortcut(QKeySequence::New);
  openAction_ = file->addAction(QStringLiteral("打开..."), this, &CadWindow::openDrawing);
  openAction_->setShortcut(QKeySequence::Open);
  QAction* save = file->addAction(QStringLiteral("保存"), this, &CadWindow::saveDrawing);
  save->setShortcut(QKeySequence::Save);
  file->addAction(QStringLiteral("另存为..."), this, &CadWindow::saveDrawingAs);
  file->addSeparator();
  file->addAction(QStringLiteral("关闭"), this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑"));
  QAction* undoAction = edit->addAction(QStringLiteral("放弃"), this, &CadWindow::undo);
  undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QAction* redoAction = edit->addAction(QStringLiteral("重做"), this, &CadWindow::redo);
  redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));

  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("视图"));
  QAction* extents = viewMenu->addAction(QStringLiteral("缩放到范围"), this, &CadWindow::zoomExtents);
  viewMenu->addAction(QStringLiteral("重生成"), this, &CadWindow::regenerate);

  // On the right: the main window's default place is a strip down the
  // screen's left edge, over the drawing window when it is maximised.
  auto* tools = new QToolBar(QStringLiteral("工具"), this);
  addToolBar(Qt::RightToolBarArea, tools);
  tools->setObjectName("cadToolBar");
  tools->addAction(newAction_);
  tools->addAction(openAction_);
  tools->addAction(save);
  tools->addSeparator();
  tools->addAction(extents);
}

// Only New and Open are toggled; undo and redo check pointLoop_ themselves.
void CadWindow::setFileActionsEnabled(bool enabled) {
  newAction_->setEnabled(enabled);
  openAction_->setEnabled(enabled);
}

void CadWindow::updateTitle() {
  Document* doc = app_ ? app_->ActiveDocument() : nullptr;
  QString title = QString::fromUtf8(kTitle);
  if (doc) {
    title += QStringLiteral(" - ") + doc->displayName();
    if (doc->isModified()) title += QLatin1Char('*');
  }
  // Called on every poll tick, so the title is set only when its text really differs.
  if (windowTitle() != title) setWindowTitle(title);
}

void CadWindow::pollDrawing() {
  Document* doc = app_ ? app_->ActiveDocument() : nullptr;
  const Drawing* d = doc ? &doc->drawing() : nullptr;
  const std::uint64_t revision = d ? d->revision() : 0;
  // The pointer is compared as well as the revision, because a newly active drawing may carry the
  // same revision number as the old one. With no document, both are null and 0.
  if (d != seenDrawing_ || revision != seenRevision_) {
    seenDrawing_ = d;
    seenRevision_ = revision;
    view_->scheduleRefresh();
  }
  updateTitle();
}

// --- The point prompt ------------------------------------------------------

std::optional<CadPoint> CadWindow::getPoint(const QString& prompt) {
  // One prompt at a time; a second caller while one waits is refused.
  if (pointLoop_) return std::nullopt;
  // pointResult_ stays empty unless answerPoint stores a point, so a cancel returns nullopt.
  waitingForText_ = false;
  pointResult_.reset();
  waitForAnswer(prompt);
  return pointResult_;
}

std::optional<QString> CadWindow::getText(const QString& prompt) {
  if (pointLoop_) return std::nullopt;
  // Set before the loop runs, so clicks and area picks are routed to answerText. It is cleared
  // afterwards, so a later point prompt is not mistaken for a text prompt.
  waitingForText_ = true;
  textResult_.reset();
  waitForAnswer(prompt);
  waitingForText_ = false;
  return textResult_;
}

void CadWindow::waitForAnswer(const QString& prompt) {
  pointPrompt_ = prompt;
  commandLine_->appendLine(prompt);
  commandLine_->setPrompt(prompt);
  if (!isVisible()) show();
  bringToFront();
  // The drawing the caller works on must outlive the prompt.
  setFileActionsEnabled(false);

  // pointLoop_ points at this stack loop only while exec runs; its being non-null is how every
  // other method knows a prompt waits.
  QEventLoop loop;
  pointLoop_ = &loop;
  loop.exec();
  pointLoop_ = nullptr;

  setFileActionsEnabled(true);
  commandLine_->resetPrompt();
  // A close asked for during the prompt runs through a zero-delay timer. The prompt's caller
  // therefore gets its answer and unwinds before closeEvent runs again with pointLoop_ cleared.
  if (closeAfterPrompt_) {
    closeAfterPrompt_ = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void CadWindow::answerText(const std::optional<QString>& text) {
  if (!isWaitingForText()) return;
  commandLine_->appendLine(text ? *text : QStringLiteral("*取消*"));
  textResult_ = text;
  pointLoop_->exit();
}

void CadWindow::areaPicked(QPointF from, QPointF to) {
  if (!isWaitingForText()) return;
  // A click picks what lies under a few pixels around it; a drag from left
  // to right is a window, from right to left a crossing.
  const auto pair = [](QPointF a, QPointF b) {
    // Seventeen significant digits let each double coordinate round-trip exactly through the text.
    return QStringLiteral("%1,%2 %3,%4")
        .arg(QString::number(a.x(), 'g', 17), QString::number(a.y(), 'g', 17), QString::number(b.x(), 'g', 17),
             QString::number(b.y(), 'g', 17));
  };
  // A plain click becomes a small crossing box. h turns kPickPixels into drawing units: at a scale
  // of 10, h is 0.3 and the box is 0.6 wide around the click. kMinViewScale keeps the division
  // away from zero.
  if (from == to) {
    const double h = kPickPixels / std::max(view_->transform().scale, kMinViewScale);
    answerText(QStringLiteral("C ") + pair(from - QPointF(h, h), from + QPointF(h, h)));
    return;
  }
  // Equal x with different y counts as left to right, so it is a window.
  answerText((to.x() >= from.x() ? QStringLiteral("W ") : QStringLiteral("C ")) + pair(from, to));
}

void CadWindow::undo() {
  if (pointLoop_) return;  // a command is running
  if (Document* doc = app_->ActiveDocument()) doc->Undo();
}

void CadWindow::redo() {
  if (pointLoop_) return;
  if (Document* doc = app_->ActiveDocument()) doc->Redo();
}

// The echo is appended before the loop is told to exit, so the command line shows the answer
// before the caller continues.
void CadWindow::answerPoint(const std::optional<CadPoint>& point, const QString& echo) {
  if (!isWaitingForPoint()) return;
  commandLine_->appendLine(echo);
  pointResult_ = point;
  pointLoop_->exit();
}

// At most one of the two checks holds, since waitingForText_ decides which kind of prompt waits.
void CadWindow::cancelPoint() {
  if (isWaitingForPoint()) answerPoint(std::nullopt, QStringLiteral("*取消*"));
  if (isWaitingForText()) answerText(std::nullopt);
}

void CadWindow::commandSubmitted(const QString& text) {
  // At a text prompt, any submitted text is the answer, even an empty one after trimming. Only
  // escape cancels.
  if (isWaitingForText()) {
    answerText(text.trimmed());
    return;
  }
  if (isWaitingForPoint()) {
    // Blank input at a point prompt is ignored. Unparsable input is echoed with a format hint and
    // the prompt repeated, while the loop keeps waiting.
    if (text.trimmed().isEmpty()) return;
    if (auto point = parseTypedPoint(text)) {
      answerPoint(point, text.trimmed());
    } else {
      commandLine_->appendLine(text.trimmed());
      commandLine_->appendLine(QStringLiteral("点的格式无效，请输入 x,y 或 x,y,z"));
      commandLine_->appendLine(pointPrompt_);
    }
    return;
  }
  Document* doc = app_->ActiveDocument();
  if (!doc || text.trimmed().isEmpty()) return;
  // Enter ends the typed text, as it does for SendCommand.
  doc->SendCommand(text.trimmed() + QLatin1Char('\r'));
}

// --- CadHost ---------------------------------------------------------------

void CadWindow::commandLine(const QString& text) { commandLine_->appendLine(text); }

void CadWindow::regenerate() { view_->regenerate(); }

void CadWindow::zoomExtents() { view_->zoomExtents(); }

void CadWindow::entitiesChanged() { view_->scheduleRefresh(); }

void CadWindow::activeDocumentChanged() {
  view_->showNewDrawing();
  updateTitle();
}

void CadWindow::setVisible(bool visible) { QMainWindow::setVisible(visible); }

void CadWindow::setWindowState(int state) {
  switch (state) {
    // Values other than 3 and 2 restore the normal window state.
    case 3:
      showMaximized();
      break;
    case 2:
      showMinimized();
      break;
    default:
      showNormal();
      break;
  }
}

void CadWindow::bringToFront() {
  if (isMinimized()) showNormal();
  if (!isVisible()) show();
  raise();
  activateWindow();
}

long long CadWindow::windowHandle() const {
  return static_cast<long long>(const_cast<CadWindow*>(this)->winId());
}

// Returns 0 to save, 1 to discard and 2 to cancel. Both the ui_ path and the real dialog map any
// other answer to cancel.
int CadWindow::askSaveChanges(Document& doc) {
  const QString question = QString::fromUtf8(kSaveQuestion);
  const QString title = QString::fromUtf8(kTitle) + QStringLiteral(" - ") + doc.displayName();
  if (ui_) {
    switch (ui_->message({question, title, MessageIcon::Question, MessageButtons::YesNoCancel, false})) {
      case MessageAnswer::Yes:
      case MessageAnswer::Ok:
        return 0;
      case MessageAnswer::No:
        return 1;
      case MessageAnswer::Cancel:
        return 2;
    }
    // Reached only by an answer outside the listed enumerators.
    return 2;
  }
  QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  this);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("保存"));
  box.button(QMessageBox::No)->setText(QStringLiteral("不保存"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return 0;
    case QMessageBox::No:
      return 1;
    default:
      return 2;
  }
}

std::optional<QString> CadWindow::askSavePath(const Document& doc) {
  // Suggests the document's saved path, or its display name for a drawing never saved. An empty or
  // dismissed choice means cancel.
  const QString suggested = doc.path().isEmpty() ? doc.displayName() : doc.path();
  std::optional<QString> path;
  if (ui_) {
    path = ui_->saveFileName({QStringLiteral("另存为"), QString::fromUtf8(kDxfFilter), QStringLiteral("dxf"), suggested});
  } else {
    QFileDialog dialog(this, QStringLiteral("另存为"), suggested, QString::fromUtf8(kDxfFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().constFirst();
  }
  if (!path || path->isEmpty()) return std::nullopt;
  return withDxfSuffix(*path);
}

// On failure the document keeps its path and modified flag. On success the path is stored, so
// later plain saves write there without asking.
bool CadWindow::saveTo(Document& doc, const QString& path) {
  QString error;
  if (!saveDxf(doc.drawing(), path, &error)) {
    // The writer's message names the file and the reason.
    showError(error.isEmpty() ? QStringLiteral("无法保存文件“%1”").arg(QDir::toNativeSeparators(path)) : error);
    updateTitle();
    return false;
  }
  doc.setPath(path);
  doc.setModified(false);
  commandLine_->appendLine(QStringLiteral("已保存 %1").arg(QDir::toNativeSeparators(path)));
  updateTitle();
  return true;
}

bool CadWindow::saveDocument(Document& doc) {
  if (!doc.path().isEmpty()) return saveTo(doc, doc.path());
  const auto path = askSavePath(doc);
  return path && saveTo(doc, *path);
}

bool CadWindow::runCommand(Document& doc, const QString& command) {
  // Without a handler every command is reported unknown.
  return commandHandler_ && commandHandler_(doc, command);
}

void CadWindow::showError(const QString& text) {
  if (ui_) {
    ui_->message({text, QString::fromUtf8(kTitle), MessageIcon::Error, MessageButtons::Ok, false});
    return;
  }
  QMessageBox::critical(this, QString::fromUtf8(kTitle), text);
}

// --- File menu -------------------------------------------------------------

void CadWindow::newDrawing() {
  if (isWaitingForPoint()) return;
  // Close may ask about unsaved changes; when it returns false the old document stays active and
  // nothing is added.
  if (Document* old = app_->ActiveDocument(); old && !old->Close()) return;
  app_->documents()->Add();
}

void CadWindow::openDrawing() {
  if (isWaitingForPoint()) return;
  std::optional<QString> path;
  const QString title = QStringLiteral("打开");
  if (ui_) {
    path = ui_->openFileName({title, QString::fromUtf8(kDxfFilter), QStringLiteral("dxf"), {}});
  } else {
    const QString chosen = QFileDialog::getOpenFileName(this, title, {}, QString::fromUtf8(kDxfFilter));
    if (!chosen.isEmpty()) path = chosen;
  }
  if (path && !path->isEmpty()) openDrawingFile(*path);
}

// The order matters: the old drawing is saved or knowingly dropped first, then the file is opened,
// and the old document is closed only once the open has succeeded.
bool CadWindow::openDrawingFile(const QString& path) {
  if (isWaitingForPoint()) return false;
  Document* old = app_->ActiveDocument();
  if (old && old->isModified()) {
    switch (askSaveChanges(*old)) {
      case 0:
        // A failed or cancelled save stops the open, so unsaved work is never dropped silently.
        if (!saveDocument(*old)) return false;
        break;
      case 1:
        break;
      default:
        return false;
    }
  }
  Document* opened = app_->documents()->Open(path);
  if (!opened) {
    // The reader has said what is wrong with the file; the old drawing stays.
    if (old && app_->ActiveDocument() != old) app_->setActive(old);
    return false;
  }
  // Skipped when Open hands back the old document itself, which must not be closed.
  if (old && old != opened) {
    // Its changes were saved or knowingly dropped above.
    old->setModified(false);
    old->Close();
  }
  if (app_->ActiveDocument() != opened) app_->setActive(opened);
  updateTitle();
  return true;
}

bool CadWindow::saveDrawing() {
  Document* doc = app_->ActiveDocument();
  return doc && saveDocument(*doc);
}

bool CadWindow::saveDrawingAs() {
  Document* doc = app_->ActiveDocument();
  if (!doc) return false;
  const auto path = askSavePath(*doc);
  return path && saveTo(*doc, *path);
}

void CadWindow::closeEvent(QCloseEvent* event) {
  if (pointLoop_) {
    // Unwind the waiting command first; the window closes once it has ended.
    closeAfterPrompt_ = true;
    cancelPoint();
    event->ignore();
    return;
  }
  // The pointers are copied first because Close may remove documents from the list being walked.
  std::vector<Document*> docs;
  for (const auto& doc : app_->allDocuments()) docs.push_back(doc.get());
  for (Document* doc : docs) {
    // A single refusal, such as cancel at the save question, keeps the window open. Documents
    // already closed stay closed.
    if (!doc->Close()) {
      event->ignore();
      return;
    }
  }
  // The application outlives its window: shown again, it has an empty drawing.
  app_->documents()->Add();
  event->accept();
}

// --- Launcher --------------------------------------------------------------

namespace {
QPointer<CadWindow>& launched() {
  // QPointer turns null if the window is ever destroyed, and the next launch then creates a new
  // one.
  static QPointer<CadWindow> window;
  return window;
}
}  // namespace

Application* launchCadWindow() {
  if (!qApp) return nullptr;
  QPointer<CadWindow>& window = launched();
  // Lives until the process ends: the connection may hold its application
  // until the very last moment.
  if (!window) window = new CadWindow;
  return window->application();
}

CadWindow* launchedCadWindow() { return launched(); }

}  // namespace parvel::cad
