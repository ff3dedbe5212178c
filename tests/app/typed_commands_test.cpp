/*
 * Tests runTypedCommand. It matches typed text against typedCommands' short names whatever their
 * case, and passes the matching hidden MenuItem to the run callback. "help" and "?" are accepted,
 * and "help" prints the names through the print callback. Anything else returns false without
 * calling either callback. findMenuItem looks an item up by its full menu text, which gives its
 * command and target.
 */
#include "app/typed_commands.h"

#include <gtest/gtest.h>

using namespace parvel;

namespace {

// Records every item run and every line printed, so each test can see which callback fired and
// with what.
struct Typed {
  QStringList ran, printed;
  bool operator()(const QString& text) {
    return runTypedCommand(
        text, [this](const MenuItem& item) { ran << item.text; },
        [this](const QString& line) { printed << line; });
  }
};

TEST(TypedCommands, ShortNamesRunTheHiddenMenuEntries) {
  struct Case { const char* typed; const char* entry; MenuCommand command; };
  for (const Case& c : {Case{"LDGL", "乱点数据管理(&G)...", MenuCommand::OpenWindow},
                        Case{"ldgl", "乱点数据管理(&G)...", MenuCommand::OpenWindow},
                        Case{"CXCS", "程序测试(&T)", MenuCommand::DotGridTest}}) {
    Typed typed;
    EXPECT_TRUE(typed(QString::fromUtf8(c.typed)));
    EXPECT_EQ(typed.ran, QStringList{QString::fromUtf8(c.entry)});
    const MenuItem* item = findMenuItem(QString::fromUtf8(c.entry));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->command, c.command);
  }
  EXPECT_EQ(findMenuItem(QStringLiteral("乱点数据管理(&G)..."))->target, "RandomDotLibraryWindow");
}

TEST(TypedCommands, HelpListsEveryNameAndOtherTextIsUnknown) {
  Typed typed;
  EXPECT_TRUE(typed(QStringLiteral("help")));
  EXPECT_TRUE(typed.ran.isEmpty());
  const QString help = typed.printed.join(u'\n');
  for (const TypedCommand& c : typedCommands()) EXPECT_TRUE(help.contains(c.name)) << c.name.toStdString();
  EXPECT_TRUE(typed(QStringLiteral("?")));

  Typed other;
  // A known name with extra letters is not taken as that name, and empty text is unknown too.
  EXPECT_FALSE(other(QStringLiteral("LDGLX")));
  EXPECT_FALSE(other(QString()));
  EXPECT_TRUE(other.ran.isEmpty() && other.printed.isEmpty());
}

}  // namespace
