#pragma once
// The main window's menu definitions as data: every top-level menu (all of
// them hidden; the toolbar and the tray icon pop them up), every item with
// its flags and the command it runs. The Qt menus are built from this table.
#include <QString>
#include <vector>

namespace parvel {

enum class MenuCommand {
  None,             // defined, does nothing
  OpenWindow,       // open the design window named by `target`
  LispCommand,      // a dot-editing command of the CAD command line (`target`)
  BringCadToFront,
  NewDrawing,
  OpenDrawing,
  CloseDrawing,
  UserManual,
  About,
  DotGridTest,
  ShowMainWindow,
  Exit,
};

struct MenuItem {
  QString text;  // with its & accelerator
  bool separator = false;
  bool enabled = true;
  bool visible = true;
  MenuCommand command = MenuCommand::None;
  QString target;
  std::vector<MenuItem> items;  // a submenu when not empty

  bool isSubmenu() const { return !items.empty(); }
};

// Top-level menus, in definition order.
const std::vector<MenuItem>& mainMenuDefinition();
// The top-level menu with this text, or null.
const MenuItem* findMenu(const QString& text);

// Texts of the menus the toolbar buttons and the tray icon pop up.
inline const QString kDesignMenu = QStringLiteral("网点设计(&D)");
inline const QString kToolsMenu = QStringLiteral("实用工具(&T)");
inline const QString kHelpMenu = QStringLiteral("帮助(&H)");
inline const QString kTrayMenu = QStringLiteral("托盘菜单");

}  // namespace parvel
