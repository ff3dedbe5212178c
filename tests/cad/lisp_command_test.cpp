// The LISP line a menu item sends and the drawing's command line reading it:
// only that exact form runs a dot-editing command; any other LISP is unknown.
#include <gtest/gtest.h>

#include "cad/automation.h"
#include "cad/cad_connection.h"
#include "cad/drawing.h"
#include "cad/headless_host.h"
#include "cad/lisp_command_bridge.h"
#include "common/scripted_interaction.h"

using namespace parvel;
using namespace parvel::cad;

namespace {

class LispCommandTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Application app{&host};
  ScriptedInteraction ui;
  CadConnection cad;
  Document* doc = nullptr;

  void SetUp() override {
    ASSERT_TRUE(cad.ConnectCad(ui, [this] { return &app; }));
    doc = app.ActiveDocument();
    ASSERT_NE(doc, nullptr);
  }
};

}  // namespace

TEST(LispCommandLine, DoublesEveryBackslashAndEndsInOneSpace) {
  EXPECT_EQ(lispCommandLine(R"(D:\LGP tools)", "aq"), R"((load"D:\\LGP tools\\parvel.vlx")(c:aq) )");
  EXPECT_EQ(lispCommandLine(R"(\\server\share\a b\c)", "GZ2RD"),
            R"((load"\\\\server\\share\\a b\\c\\parvel.vlx")(c:GZ2RD) )");
  EXPECT_EQ(lispCommandLine("/opt/parvel", "c2d"), R"((load"/opt/parvel\\parvel.vlx")(c:c2d) )");
  // And the drawing reads back the name, its case unchanged, for that directory only.
  EXPECT_EQ(lispLineCommand(lispCommandLine(R"(D:\LGP tools)", "GZ2RD"), R"(D:\LGP tools)"), "GZ2RD");
  EXPECT_EQ(lispLineCommand(lispCommandLine(R"(D:\LGP tools)", "GZ2RD"), R"(D:\other)"), std::nullopt);
}

TEST_F(LispCommandTest, TwoMenuItemsInARowSendTwoLinesAndEachRunsItsCommand) {
  app.setProgramDirectory("/opt/Parvel tools");
  doc->drawing().addCircle(0, 0, 0, 1);
  doc->drawing().addCircle(5, 0, 0, 1);
  const int fronts = host.bringToFrontCount;
  host.texts = {"ALL", "", "ALL", ""};
  LispCommandBridge(cad, app.programDirectory(), "c2d");
  LispCommandBridge(cad, app.programDirectory(), "d2c");
  EXPECT_EQ(host.bringToFrontCount, fronts + 2);
  const QString first = QStringLiteral("命令: ") + lispCommandLine("/opt/Parvel tools", "c2d").trimmed();
  const QString second = QStringLiteral("命令: ") + lispCommandLine("/opt/Parvel tools", "d2c").trimmed();
  ASSERT_TRUE(host.lines.contains(first));
  ASSERT_TRUE(host.lines.contains(second));
  EXPECT_LT(host.lines.indexOf(first), host.lines.indexOf(second));
  EXPECT_TRUE(host.lines.contains("空心圆->实心圆：已改动 2 个对象"));
  EXPECT_EQ(host.lines.last(), "实心圆->空心圆：已改动 2 个对象");
  EXPECT_EQ(doc->drawing().circle(1).radius, 1);
  EXPECT_FALSE(host.lines.contains("未知命令"));
  EXPECT_TRUE(host.commands.isEmpty());  // nothing reached the window's own handler
}

TEST_F(LispCommandTest, AnyOtherLispIsAnUnknownCommandAndChangesNothing) {
  app.setProgramDirectory(R"(D:\LGP tools)");
  doc->drawing().addCircle(0, 0, 0, 1);
  host.commandHandler = [](Document&, const QString&) { return true; };  // would accept anything
  const QString good = lispCommandLine(R"(D:\LGP tools)", "casf");
  const QStringList refused = {
      R"((load"D:\LGP tools\parvel.vlx")(c:casf) )",            // backslashes not doubled
      R"((load "D:\\LGP tools\\parvel.vlx")(c:casf) )",         // a blank after load
      R"((load"E:\\LGP tools\\parvel.vlx")(c:casf) )",          // another directory
      R"((load"D:\\LGP tools\\other.vlx")(c:casf) )",           // another module
      R"((load"D:\\LGP tools\\parvel.vlx")(c:explode) )",       // no such command
      R"((load"D:\\LGP tools\\parvel.vlx")(c:casf)(c:casf) )",  // more than one call
      R"((load"D:\\LGP tools\\parvel.vlx") )",                  // no call
      R"((c:casf) )",                                            // no load
      R"((command "erase" "all" ""))",                          // LISP of its own
      R"((setq a (+ 1 2)))",
  };
  for (const QString& line : refused) {
    host.lines.clear();
    host.texts = {"ALL", "", "2"};
    doc->SendCommand(line);
    EXPECT_EQ(host.lines.last(), "未知命令") << line.toStdString();
    EXPECT_EQ(doc->drawing().circle(0).radius, 1) << line.toStdString();
  }
  EXPECT_TRUE(host.commands.isEmpty());
  // The command names also run typed, in any case.
  host.texts = {"ALL", "", "2"};
  doc->SendCommand("CASF\r");
  EXPECT_EQ(doc->drawing().circle(0).radius, 2);
  host.texts = {"ALL", "", "0.5"};
  doc->SendCommand(good);
  EXPECT_EQ(doc->drawing().circle(0).radius, 1);
}
