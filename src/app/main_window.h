#pragma once
// MainWindow: the small tool window beside the drawing window. A vertical
// toolbar pops up the menus; the window holds the CAD connection for the
// life of the process and opens every design window.
#include <QHash>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <memory>

#include "design_windows.h"
#include "menu_definition.h"
#include "process_state.h"

class QMenu;
class QToolBar;

namespace parvel {

class DialogInteraction;

// What the main window needs from its surroundings; the program fills it
// with the real pieces, tests with stand-ins.
struct ShellServices {
  Interaction* ui = nullptr;  // null: real dialogs owned by the window
  // Starts the drawing window; empty: start without a CAD application.
  cad::CadConnection::Launcher launcher;
  // Closes the drawing window before Parvel ends, offering to save changed
  // drawings; false when the designer cancelled (Parvel keeps running).
  std::function<bool()> closeCad;
  // Whether the desktop shows tray icons; empty: ask Qt.
  std::function<bool()> trayAvailable;
  // The design window factories by window name; empty: the registry.
  std::function<DesignWindowFactory(const QString&)> designWindows;
  // Starts the manual's viewer; empty: QProcess::startDetached.
  std::function<bool(const QString&, const QStringList&)> launchDetached;
};

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  MainWindow(ProcessState& state, ShellServices services, QWidget* parent = nullptr);
  ~MainWindow() override;

  QToolBar* toolBar() const { return toolBar_; }
  // The Qt menu built for a top-level menu of the definition.
  QMenu* menu(const QString& text) const { return menus_.value(text); }
  QSystemTrayIcon* trayIcon() const { return tray_; }
  DesignContext& designContext() { return context_; }
  QWidget* designWindow(const QString& name) const { return designWindows_.value(name); }

  void run(const MenuItem& item);
  // "关于(A)": the about window, modeless.
  void showAbout();
  QWidget* aboutWindow() const { return about_; }
  void openDesignWindow(const QString& name);
  // "菜单隐藏": to the tray, or minimised where the desktop has no tray.
  void hideMainWindow();
  // Shows the window where it was; the tray's left click also brings the
  // drawing window forward.
  void showMainWindow(bool bringCadForward);
  // Closes the drawing window, destroys the design windows (hidden at once,
  // deleted once control is back in the event loop), releases the CAD
  // objects and saves the geometry. False when the designer kept a changed
  // drawing open.
  bool runExitSequence();
  // "退   出" and "退出主程序": the exit sequence, then the process ends.
  void exitProgram();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildToolBar();
  void connectCad();
  void applySavedGeometry();
  void enforceSizeRule();
  int screenRight() const;
  int screenBottom() const;
  void ensureTrayIcon();
  void newDrawing();
  void openDrawing();
  void closeDrawing();

  ProcessState& state_;
  ShellServices services_;
  std::unique_ptr<DialogInteraction> ownUi_;
  Interaction* ui_;
  DesignContext context_;
  QToolBar* toolBar_ = nullptr;
  QHash<QString, QMenu*> menus_;
  QHash<QString, QPointer<QWidget>> designWindows_;
  QPointer<QWidget> about_;
  QSystemTrayIcon* tray_ = nullptr;
  QPoint placeBeforeHiding_;
  bool placeKept_ = false;
  bool applyingSizeRule_ = false;
  bool exited_ = false;
};

}  // namespace parvel
