/*
 * Turns a menu definition into a QMenu by recursing through its items. Separators, submenus and
 * commands each become an action carrying the item's enabled and visible flags.
 */
#include "menu_builder.h"

namespace parvel {

namespace {

void fill(QMenu* qmenu, const MenuItem& menu, const MenuHandler& handler) {
  for (const MenuItem& item : menu.items) {
    QAction* action = nullptr;
    if (item.separator) {
      action = qmenu->addSeparator();
    } else if (item.isSubmenu()) {
      QMenu* sub = qmenu->addMenu(item.text);
      fill(sub, item, handler);
      action = sub->menuAction();
    } else {
      action = qmenu->addAction(item.text);
      // The table outlives every menu built from it.
      const MenuItem* def = &item;
      // The menu is the connection's context, so the slot goes with the menu.
      QObject::connect(action, &QAction::triggered, qmenu, [handler, def] { handler(*def); });
    }
    action->setEnabled(item.enabled);
    action->setVisible(item.visible);
  }
}

}  // namespace

QMenu* buildQtMenu(const MenuItem& menu, QWidget* parent, const MenuHandler& handler) {
  auto* qmenu = new QMenu(menu.text, parent);
  fill(qmenu, menu, handler);
  qmenu->menuAction()->setEnabled(menu.enabled);
  qmenu->menuAction()->setVisible(menu.visible);
  return qmenu;
}

}  // namespace parvel
