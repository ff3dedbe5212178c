/*
 * Runs the main window. The constructor picks the interaction, builds the toolbar and the menus
 * from the definition table, connects the CAD application when a launcher is given, restores the
 * saved geometry from config.ini and points the design database at the program directory. Every
 * menu, toolbar, tray and typed-command choice ends in run(), which dispatches on the item's
 * command. Hiding goes to the tray, or minimises where there is none. Closing the window, the exit
 * button and the tray's exit entry all pass through runExitSequence, which does its work once and
 * writes the geometry back. The size rule is reapplied after any resize the window did not make
 * itself.
 */
#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "about_window.h"
#include "app_icon.h"
#include "cad/lisp_command_bridge.h"
#include "ini_store.h"
#include "gui/dialog_interaction.h"
#include "menu_builder.h"
#include "randomdots/dot_grid_test.h"
#include "size_rule.h"
#include "user_manual.h"
#include "window_placement.h"

namespace parvel {

namespace {

// Section of the settings file holding the window's left, top, width and height.
const QString kSystemSection = QStringLiteral("system");

// Returns the caller's interaction when one is given; otherwise creates a dialog interaction
// parented to `owner` and keeps it alive through `own`.
Interaction& chooseUi(Interaction* given, std::unique_ptr<DialogInteraction>& own, QWidget* owner) {
  if (given) return *given;
  own = std::make_unique<DialogInteraction>(owner);
  return *own;
}

}  // namespace

// Members are initialised in declaration order, and each of these reads the one before it: ui_
// needs services_.ui and the already-constructed ownUi_, and context_ needs *ui_.
MainWindow::MainWindow(ProcessState& state, ShellServices services, QWidget* parent)
    : QWidget(parent),
      state_(state),
      services_(std::move(services)),
      ui_(&chooseUi(services_.ui, ownUi_, this)),
      context_{state.cad, state.params, *ui_, &state.database} {
  // Stays above the maximised drawing window, which it sits beside.
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("PARVEL"));
  setWindowIcon(parvelIcon());
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  // A starting geometry only; applySavedGeometry replaces it at the end of the constructor.
  setGeometry(50, 50, 588, 130);
  buildToolBar();

  connectCad();
  setWindowTitle(windowTitle() + QStringLiteral(" FOR AUTOCAD"));
  // Only with a connected CAD application: it is given window state 3 and brought forward.
  if (cad::Application* app = state_.cad.application()) {
    app->setWindowState(3);
    state_.cad.BringCadToFront();
  }

  // The path always contains '/', so the settings routines use it as given and never substitute
  // the user's configuration directory; it must be set before applySavedGeometry reads it.
  state_.configPath = state_.programDir + QStringLiteral("/config.ini");
  applySavedGeometry();

  state_.database.path = records::designDatabasePath(state_.programDir);
  state_.database.password.clear();
}

MainWindow::~MainWindow() {
  // Design windows are children; they go with the window.
  if (tray_) tray_->hide();
}

// Each top-level menu of the definition is built once and kept in menus_ under its text; the
// toolbar buttons and the tray icon look menus up there, so the texts must match.
void MainWindow::buildToolBar() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  toolBar_ = new QToolBar(this);
  toolBar_->setOrientation(Qt::Vertical);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(toolBar_);
  layout->addStretch();

  const MenuHandler handler = [this](const MenuItem& item) { run(item); };
  // Hidden top-level menus are built too, because the buttons and the tray pop them up directly.
  for (const MenuItem& def : mainMenuDefinition()) menus_.insert(def.text, buildQtMenu(def, this, handler));

  // Makes an action that pops the named menu up at the cursor; a text with no built menu does
  // nothing.
  auto popUp = [this](const QString& menuText) {
    return [this, menuText] {
      if (QMenu* m = menus_.value(menuText)) m->popup(QCursor::pos());
    };
  };
  auto addButton = [this](const QString& text, const std::function<void()>& action) {
    QAction* a = toolBar_->addAction(text);
    connect(a, &QAction::triggered, this, action);
    // Stretches each button across the toolbar's width.
    if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a)))
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  };
  addButton(QStringLiteral("网点设计"), popUp(kDesignMenu));
  addButton(QStringLiteral("实用工具"), popUp(kToolsMenu));
  addButton(QStringLiteral("帮   助"), popUp(kHelpMenu));
  addButton(QStringLiteral("菜单隐藏"), [this] { hideMainWindow(); });
  addButton(QStringLiteral("退   出"), [this] { exitProgram(); });
}

// Without a launcher there is no CAD application and every CAD-dependent command later finds none.
void MainWindow::connectCad() {
  if (!services_.launcher) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  state_.cad.ConnectCad(*ui_, services_.launcher);
  // The drawing's dot-editing commands answer the LISP line for this directory.
  if (cad::Application* app = state_.cad.application()) app->setProgramDirectory(state_.programDir);
  QGuiApplication::restoreOverrideCursor();
}

// The x just past the available area, as applySizeRule expects; 1024 when there is no primary
// screen.
int MainWindow::screenRight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1024;
  const QRect available = screen->availableGeometry();
  return available.x() + available.width();
}

int MainWindow::screenBottom() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 768;
  const QRect available = screen->availableGeometry();
  return available.y() + available.height();
}

// If the file is readable but the keys are missing, the defaults give (0, 93, 55, 130). The size
// rule turns this into (0, 93, 62, 206): the width is raised to 62 and the height to 206.
void MainWindow::applySavedGeometry() {
  QString& path = state_.configPath;
  const QRect saved = geometryFromTexts(
      ReadIniValue(path, kSystemSection, QStringLiteral("left"), QStringLiteral("0")),
      ReadIniValue(path, kSystemSection, QStringLiteral("top"), QStringLiteral("93")),
      ReadIniValue(path, kSystemSection, QStringLiteral("width"), QStringLiteral("55")),
      ReadIniValue(path, kSystemSection, QStringLiteral("height"), QStringLiteral("130")),
      screenRight(), screenBottom());
  // The saved rectangle has already passed the rule; the flag keeps the resizeEvent from move and
  // resize from applying it again.
  applyingSizeRule_ = true;
  move(saved.topLeft());
  resize(saved.size());
  applyingSizeRule_ = false;
}

// Only moves or resizes when the rule changes something. For example, a drag down to 40 pixels
// wide snaps back to 62.
void MainWindow::enforceSizeRule() {
  const QRect now(pos(), size());
  const QRect ruled = applySizeRule(now, screenRight(), screenBottom());
  if (ruled == now) return;
  applyingSizeRule_ = true;
  move(ruled.topLeft());
  resize(ruled.size());
  applyingSizeRule_ = false;
}

// Resizes from the user or the system are ruled; the flag skips those caused by the rule itself,
// which would otherwise recurse.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!applyingSizeRule_) enforceSizeRule();
}

void MainWindow::run(const MenuItem& item) {
  switch (item.command) {
    case MenuCommand::OpenWindow: openDesignWindow(item.target); break;
    case MenuCommand::BringCadToFront: state_.cad.BringCadToFront(); break;
    case MenuCommand::NewDrawing: newDrawing(); break;
    case MenuCommand::OpenDrawing: openDrawing(); break;
    case MenuCommand::CloseDrawing: closeDrawing(); break;
    case MenuCommand::ShowMainWindow: showMainWindow(false); break;
    case MenuCommand::Exit: exitProgram(); break;
    case MenuCommand::DotGridTest: DotGridTest(state_.cad); break;
    case MenuCommand::UserManual:
      state_.cad.BringCadToFront();
      // The injected launcher, when a test provides one; otherwise the real detached launcher.
      openUserManual(state_.programDir, services_.launchDetached ? services_.launchDetached : detachedLauncher(),
                     *ui_);
      break;
    case MenuCommand::About: showAbout(); break;
    case MenuCommand::LispCommand: cad::LispCommandBridge(state_.cad, state_.programDir, item.target); break;
    case MenuCommand::None: break;
  }
}

// Created once and parented to the window; the QPointer turns null if it is destroyed, and the
// next call creates a fresh one.
void MainWindow::showAbout() {
  if (!about_) about_ = new AboutWindow(this);
  about_->show();
  about_->raise();
  state_.cad.BringCadToFront();
}

// Keeps one window per name, reused while it lives. The placement beside the main window happens
// only on creation, so later opens keep wherever the designer moved it.
void MainWindow::openDesignWindow(const QString& name) {
  const DesignWindowFactory factory =
      services_.designWindows ? services_.designWindows(name) : designWindowFactory(name);
  if (!factory) return;  // a window still to come
  QPointer<QWidget>& window = designWindows_[name];
  if (!window) {
    window = factory(context_, this);
    // A factory may return null; nothing is shown and the entry stays null, so the next call tries
    // again.
    if (!window) return;
    window->adjustSize();
    window->move(designWindowPlace(frameGeometry(), window->frameGeometry().size(),
                                   screen()->availableGeometry()));
  }
  window->show();
  window->raise();
  state_.cad.BringCadToFront();
}

void MainWindow::newDrawing() {
  if (cad::Application* app = state_.cad.application()) app->documents()->Add();
}

void MainWindow::openDrawing() {
  cad::Application* app = state_.cad.application();
  if (!app) return;
  FileRequest request;
  request.title = QStringLiteral("打开");
  request.filter = QStringLiteral("CAD文件(*.dxf)");
  request.defaultSuffix = QStringLiteral("dxf");
  // No path when the designer cancels the file dialog.
  const std::optional<QString> path = ui_->openFileName(request);
  if (!path) return;
  // The opened drawing becomes the active one and stays open.
  app->documents()->Open(*path);
}

void MainWindow::closeDrawing() {
  cad::Application* app = state_.cad.application();
  if (!app || !app->ActiveDocument()) return;
  // The next design command fetches the new active drawing's objects.
  app->ActiveDocument()->Close();
}

// Created on first hide only. Its context menu is the tray menu, and a left click (Trigger) both
// restores the window and brings the drawing window forward.
void MainWindow::ensureTrayIcon() {
  if (tray_) return;
  tray_ = new QSystemTrayIcon(parvelIcon(), this);
  tray_->setToolTip(QStringLiteral("Parvel导光板布点"));
  tray_->setContextMenu(menus_.value(kTrayMenu));
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) showMainWindow(true);
  });
}

void MainWindow::hideMainWindow() {
  const bool tray = services_.trayAvailable ? services_.trayAvailable()
                                            : QSystemTrayIcon::isSystemTrayAvailable();
  if (!tray) {
    // Without a tray a hidden window could not be brought back: minimise
    // it instead, to be restored from the task bar.
    showMinimized();
    return;
  }
  ensureTrayIcon();
  tray_->show();  // from now until the process ends
  // Remembered so showMainWindow can put the window back here when it returns from the tray.
  placeBeforeHiding_ = pos();
  placeKept_ = true;
  hide();
}

void MainWindow::showMainWindow(bool bringCadForward) {
  // A window minimised by the no-tray path is restored before being raised.
  if (isMinimized()) showNormal();
  // Only a window coming back from the tray returns to where it was hidden;
  // one already shown stays where the designer has put it since.
  const bool returning = isHidden() && placeKept_;
  show();
  if (returning) move(placeBeforeHiding_);
  raise();
  activateWindow();
  if (bringCadForward) state_.cad.BringCadToFront();
}

// exited_ makes the sequence run at most once: after exitProgram, a later closeEvent returns true
// without closing the CAD window or saving again. The CAD window is closed first, so a cancel
// leaves every design window and the CAD objects untouched.
bool MainWindow::runExitSequence() {
  if (exited_) return true;
  // The built-in drawing window ends with Parvel: a changed drawing is
  // offered for saving first, and cancelling keeps everything running.
  if (services_.closeCad && !services_.closeCad()) return false;

  // A design command may still be on the stack (the tray menu answers while
  // its message box waits): the window goes now from the screen and from
  // memory once control is back in the event loop.
  for (QPointer<QWidget>& window : designWindows_) {
    if (!window) continue;
    window->hide();
    window->deleteLater();
  }
  designWindows_.clear();

  // Released after the design windows have been hidden and scheduled for deletion.
  state_.cad.Release();

  QString& path = state_.configPath;
  // The geometry is written as whole numbers, which applySavedGeometry reads back at the next
  // start.
  WriteIniValue(path, kSystemSection, QStringLiteral("left"), QString::number(x()));
  WriteIniValue(path, kSystemSection, QStringLiteral("top"), QString::number(y()));
  WriteIniValue(path, kSystemSection, QStringLiteral("width"), QString::number(width()));
  WriteIniValue(path, kSystemSection, QStringLiteral("height"), QString::number(height()));
  exited_ = true;
  return true;
}

void MainWindow::exitProgram() {
  // A cancelled drawing close keeps the program running.
  if (!runExitSequence()) return;
  if (tray_) tray_->hide();
  hide();
  QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open when the designer cancelled.
  if (!runExitSequence()) {
    event->ignore();
    return;
  }
  event->accept();
  if (tray_) tray_->hide();
  QCoreApplication::exit(0);
}

}  // namespace parvel
