/*
 * Builds the menu table once, on the first call, from small helpers that make an item and then
 * mark it hidden or disabled. The table is a function-local static, so pointers handed out by
 * findMenu and held by built menus stay valid for the whole process. Entries without a command do
 * nothing when chosen.
 */
#include "menu_definition.h"

namespace parvel {

namespace {

// Defaults give a plain item: no command and an empty target. Texts are decoded as UTF-8.
MenuItem item(const char* text, MenuCommand command = MenuCommand::None, const char* target = "") {
  MenuItem m;
  m.text = QString::fromUtf8(text);
  m.command = command;
  m.target = QString::fromUtf8(target);
  return m;
}

MenuItem hidden(MenuItem m) {
  m.visible = false;
  return m;
}

// Disables the item and, recursively, its whole subtree.
MenuItem disabled(MenuItem m) {
  m.enabled = false;
  for (MenuItem& child : m.items) child = disabled(std::move(child));
  return m;
}

// A submenu that opens on its entries, every one of them disabled.
MenuItem entriesDisabled(MenuItem m) {
  for (MenuItem& child : m.items) child = disabled(std::move(child));
  return m;
}

MenuItem separator() {
  MenuItem m;
  m.separator = true;
  return m;
}

MenuItem submenu(const char* text, std::vector<MenuItem> items) {
  MenuItem m = item(text);
  m.items = std::move(items);
  return m;
}

MenuItem openWindow(const char* text, const char* window) {
  return item(text, MenuCommand::OpenWindow, window);
}

// The target is the command the LISP line calls, its letter case as given.
MenuItem lisp(const char* text, const char* command) { return item(text, MenuCommand::LispCommand, command); }

std::vector<MenuItem> buildDefinition() {
  using C = MenuCommand;
  std::vector<MenuItem> menus;

  menus.push_back(hidden(submenu("文件(&F)", {
      item("新建(N)", C::NewDrawing),
      item("打开(O)...", C::OpenDrawing),
      item("关闭(C)", C::CloseDrawing),
  })));
  // 查看, 网点图面管理 and 查看对象 are defined without items.
  menus.push_back(hidden(item("查看(&V)")));

  // This text must equal kDesignMenu for the toolbar button to find the menu; the same holds for
  // the tools, help and tray menus below.
  menus.push_back(hidden(submenu("网点设计(&D)", {
      openWindow("参数智能布点(&A)...", "SmartLayoutWindow"),
      separator(),
      openWindow("单(双)面光源(&B)...", "LinearLayoutWindow"),
      separator(),
      openWindow("L型光源布点(&C)...", "LShapeLayoutWindow"),
      hidden(item("渐变直线绘制(&D)...", C::BringCadToFront)),
      separator(),
      openWindow("激光乱数布点(&E)...", "LaserRandomLayoutWindow"),
      lisp("规则点转乱点(&F)", "GZ2RD"),
      hidden(openWindow("乱点数据管理(&G)...", "RandomDotLibraryWindow")),
      separator(),
      submenu("网点变换(&H)", {
          lisp("实心矩形->空心矩形(&O)", "sr2ec"),
          lisp("圆(椭圆)->多边形(&A)", "c2pg"),
          lisp("正多边形->圆(&B)", "pg2c"),
          lisp("空心圆->实心圆(&C)", "c2d"),
          lisp("实心圆->空心圆(&D)", "d2c"),
          hidden(item("椭圆转换多义线(&E)", C::BringCadToFront)),
      }),
      separator(),
      lisp("局部暗区调整(&I)", "aq"),
      lisp("局部网点缩放(&J)", "casf"),
      separator(),
      openWindow("网点设计管理(&K)", "DesignManagerWindow"),
  })));

  menus.push_back(hidden(submenu("实用工具(&T)", {
      entriesDisabled(submenu("网点数据转换(&A)", {
          item("网点数据TXT文本导出(&D)"),
          submenu("LightTools文本导出(&F)", {
              item("半球型网点导出(&A)"),
              item("平底型网点导出(&B)"),
          }),
          hidden(item("网点数据XLS文件导出(&E)")),
          separator(),
          item("TXT文本数据导入(&A)"),
          submenu("LightTools文本导入(&C)", {
              item("半球型网点导入(&A)"),
              item("平底型网点导入(&B)"),
          }),
          hidden(item("XLS文件数据导入(&B)")),
      })),
      hidden(submenu("实用程序(&B)", {
          item("网点密度查寻(&C)", C::BringCadToFront),
          item("程序测试(&T)", C::DotGridTest),
      })),
      separator(),
      lisp("移除尺寸标注(&D)", "deldim"),
  })));

  menus.push_back(hidden(submenu("帮助(&H)", {
      item("软件使用...", C::UserManual),
      item("网点设计知识...", C::BringCadToFront),
      separator(),
      item("关于(A)", C::About),
  })));

  menus.push_back(hidden(item("网点图面管理(&Q)")));
  menus.push_back(hidden(item("查看对象")));

  // Popped up by the tray icon, never by the toolbar.
  menus.push_back(hidden(submenu("托盘菜单", {
      item("显示主菜单", C::ShowMainWindow),
      separator(),
      item("退出主程序", C::Exit),
  })));
  return menus;
}

}  // namespace

const std::vector<MenuItem>& mainMenuDefinition() {
  // Initialised on first use, which C++ guarantees happens once even across threads.
  static const std::vector<MenuItem> menus = buildDefinition();
  return menus;
}

// Linear search for an exact text match, the & accelerator included; only top-level menus are
// searched.
const MenuItem* findMenu(const QString& text) {
  for (const MenuItem& m : mainMenuDefinition())
    if (m.text == text) return &m;
  return nullptr;
}

}  // namespace parvel
