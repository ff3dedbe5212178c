#pragma once
// Short command names the drawing window's command line accepts for main-menu
// entries, above all those the menu definition keeps hidden (the random-dot
// library and the program test), and the command line's help that lists them.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "menu_definition.h"

namespace parvel {

struct TypedCommand {
  QString name;      // as typed, any case
  QString menuText;  // the main-menu entry it runs
  QString summary;   // one line of the help
};

const std::vector<TypedCommand>& typedCommands();

// Names that print the help.
inline const QStringList kHelpCommandNames{QStringLiteral("HELP"), QStringLiteral("?")};

// The main-menu entry with this text, in any menu or submenu; null when none.
const MenuItem* findMenuItem(const QString& text);

// The help lines: every typed command with its summary.
QStringList typedCommandHelp();

// Runs a typed line: a command name runs its menu entry through `run`, a help
// name prints the help through `print`. False for any other text.
bool runTypedCommand(const QString& typed, const std::function<void(const MenuItem&)>& run,
                     const std::function<void(const QString&)>& print);

}  // namespace parvel
