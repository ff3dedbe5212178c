/*
 * Maps short typed command names onto main-menu entries and builds the help lines that list them.
 * runTypedCommand checks the help names first, then each typed command. On a match it looks the
 * menu text up again in the menu definition with findMenuItem on every call.
 */
#include "typed_commands.h"

namespace parvel {

namespace {
// Depth-first: an entry is checked before its submenu, and its submenu before the next sibling, so
// the first match in menu order wins. Separators never match.
const MenuItem* findIn(const std::vector<MenuItem>& items, const QString& text) {
  for (const MenuItem& item : items) {
    if (!item.separator && item.text == text) return &item;
    if (const MenuItem* found = findIn(item.items, text)) return found;
  }
  return nullptr;
}
}  // namespace

const std::vector<TypedCommand>& typedCommands() {
  static const std::vector<TypedCommand> commands = {
      {QStringLiteral("LDGL"), QStringLiteral("乱点数据管理(&G)..."),
       QStringLiteral("乱点数据管理：产生、保存、调出和绘制单位区域乱点")},
      {QStringLiteral("CXCS"), QStringLiteral("程序测试(&T)"),
       QStringLiteral("程序测试：在一个单位区域内绘制 9×9 网点")},
  };
  return commands;
}

const MenuItem* findMenuItem(const QString& text) { return findIn(mainMenuDefinition(), text); }

QStringList typedCommandHelp() {
  QStringList lines{QStringLiteral("可用命令：")};
  for (const TypedCommand& c : typedCommands())
    lines << QStringLiteral("  %1  %2").arg(c.name, -6).arg(c.summary);
  lines << QStringLiteral("  %1  %2").arg(kHelpCommandNames.join(QStringLiteral(" ")), -6)
                .arg(QStringLiteral("列出可用命令"));
  return lines;
}

bool runTypedCommand(const QString& typed, const std::function<void(const MenuItem&)>& run,
                     const std::function<void(const QString&)>& print) {
  const QString name = typed.trimmed();
  for (const QString& help : kHelpCommandNames) {
    if (name.compare(help, Qt::CaseInsensitive) != 0) continue;
    if (print)
      for (const QString& line : typedCommandHelp()) print(line);
    return true;
  }
  for (const TypedCommand& c : typedCommands()) {
    if (name.compare(c.name, Qt::CaseInsensitive) != 0) continue;
    const MenuItem* item = findMenuItem(c.menuText);
    if (item && run) run(*item);
    // When the matched command's menu text is not found in the menu, nothing runs and the result
    // is false, the same as for unknown text.
    return item != nullptr;
  }
  return false;
}

}  // namespace parvel
