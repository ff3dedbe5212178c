/*
 * Drives the Qt RandomDotLibraryDialog against a headless session whose database already holds one
 * group in class Dots-3. Tests reach widgets through the dialog's tree and grid accessors or find
 * them by object name. They emit signals or click buttons, then read the results back through the
 * library model, the grid cells and the dialog's visibility.
 */
#include "randomdots/gui/random_dot_library_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "layout/headless_session.h"
#include "randomdots/xdots_table.h"
#include "records/database_fixture.h"

using namespace parvel;

namespace {

class LibraryDialog : public ::testing::Test {
 protected:
  LibraryDialog() {
    db.path = folder.path;
    // The group is stored only after the path points at the temporary folder, so every dialog
    // built in a test lists it.
    StoreNewGroup(db, ui, "Dots-3", "1 2 3 4 5 6");
  }

  HeadlessSession session;
  cad::HeadlessHost& host = session.host;
  cad::Application& app = session.app;
  ScriptedInteraction& ui = session.ui;
  records::DesignDatabase& db = session.database;
  DesignContext& context = session.context;
  // Members are built before the constructor body runs, so the folder path is ready when the body
  // copies it into the database.
  parvel::testing::DatabaseFolder folder;
};

TEST_F(LibraryDialog, TreeAndGridShowTheLibraryAndADoubleClickLoadsAGroup) {
  RandomDotLibraryDialog w(context);
  w.show();
  EXPECT_EQ(w.windowTitle(), "乱点数据管理");
  // The tree lists 90 class items, Dots-1 to Dots-90, so Dots-3 sits at index 2.
  ASSERT_EQ(w.tree()->topLevelItemCount(), 90);
  QTreeWidgetItem* cls = w.tree()->topLevelItem(2);
  EXPECT_EQ(cls->text(0), "Dots-3");
  ASSERT_EQ(cls->childCount(), 1);
  EXPECT_EQ(cls->child(0)->text(0), "Lay-1");

  // Emitting the tree's signal directly has the same effect as double-clicking the group item.
  emit w.tree()->itemDoubleClicked(cls->child(0), 0);
  EXPECT_EQ(w.library().currentClass(), "Dots-3");
  // The six stored numbers become three X,Y rows under the heading row.
  ASSERT_EQ(w.grid()->rowCount(), 4);
  EXPECT_EQ(w.grid()->item(0, 0)->text(), "X-坐标");
  EXPECT_EQ(w.grid()->item(3, 1)->text(), "6");

  // The notes break their lines without carriage returns.
  auto* note = w.findChild<QLabel*>("标签5");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->text().contains(u'\r'));
  EXPECT_TRUE(note->text().startsWith("备注：\n"));

  auto* back = w.findChild<QPushButton*>("按钮_取消");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(), "返  回");
  back->click();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(LibraryDialog, GridMenuOffersRowEditsOnly) {
  RandomDotLibraryDialog w(context);
  // The test deletes the menu itself once it has read the entries.
  QMenu* menu = w.createGridMenu(&w);
  QStringList entries;
  for (QAction* a : menu->actions())
    entries << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " [disabled]"));
  EXPECT_EQ(entries, QStringList({"导出表格", "导入表格", "-", "插入一行", "插入一列 [disabled]", "-", "删除一行",
                                  "删除一列 [disabled]"}));
  delete menu;
}

TEST_F(LibraryDialog, GenerationHidesTheWindowAndTheDrawingCommandsShowItAgain) {
  RandomDotLibraryDialog w(context);
  w.show();
  w.library().setText("编辑框_乱点数", "5");
  host.points.push_back(cad::CadPoint{0, 0, 0});
  // The queued point answers the start-point prompt. The dialog hides for the generation and stays
  // hidden afterwards.
  w.findChild<QPushButton*>("按钮_产生乱点")->click();
  EXPECT_FALSE(w.isVisible());
  // A second queued point answers the drawing command's prompt, after which the dialog shows
  // again.
  host.points.push_back(cad::CadPoint{20, 0, 0});
  w.findChild<QPushButton*>("按钮_CAD绘制")->click();
  EXPECT_TRUE(w.isVisible());
}

}  // namespace
