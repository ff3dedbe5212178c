#pragma once
// Qt menus made from the menu definition table.
#include <QMenu>
#include <functional>

#include "menu_definition.h"

namespace parvel {

using MenuHandler = std::function<void(const MenuItem&)>;

// A QMenu holding `menu`'s items (texts, separators, submenus, enabled and
// visible flags); choosing an item calls `handler` with its definition.
QMenu* buildQtMenu(const MenuItem& menu, QWidget* parent, const MenuHandler& handler);

}  // namespace parvel
