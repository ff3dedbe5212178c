/*
 * Exercises RandomDotLibraryWindow, the widget-free model behind the dialog, against an Xdots
 * table in a temporary folder. The Library fixture fixes the random seeds, supplies a clock that
 * moves forward one second at each reading, and tracks visibility through the window's onHide and
 * onShow hooks. rows() reads Xdots directly through a records connection, so each test checks what
 * a command stored without relying on the window. Points pushed by pick answer the window's CAD
 * prompts in order, and when none is queued the prompt counts as cancelled. circles() reads the
 * circles back from the active document's drawing.
 */
#include "randomdots/random_dot_library_window.h"

#include <gtest/gtest.h>

#include "cad/drawing.h"
#include "layout/headless_session.h"
#include "randomdots/coordinate_text.h"
#include "randomdots/read_circles_in_area.h"
#include "randomdots/xdots_table.h"
#include "records/database_fixture.h"

using namespace parvel;

namespace {

// One Xdots record: its number, class, group name and the space-separated coordinate text.
struct GroupRow {
  int number = 0;
  QString className, name, coordinates;
};

// Each reading advances one second, so the generator's time limit is reached after a bounded
// number of readings with no real waiting.
struct SteppingClock {
  std::int64_t now = 0;
  std::int64_t operator()() { return now += 1000; }
};

class Library : public ::testing::Test {
 protected:
  Library() {
    db.path = folder.path;
    // A fixed seed makes each generated group the same on every run.
    seeds.fix(17);
  }

  // Each call builds a new window, which reads the tree from the database when it is made. The
  // window shares the fixture's seeds and gets its own stepping clock.
  std::unique_ptr<RandomDotLibraryWindow> open() {
    auto window = std::make_unique<RandomDotLibraryWindow>(context);
    window->generation.seeds = &seeds;
    window->generation.clockMs = SteppingClock{};
    window->onHide = [this] { visible = false; };
    window->onShow = [this] { visible = true; };
    return window;
  }

  std::vector<GroupRow> rows() {
    std::vector<GroupRow> all;
    records::Connection c;
    records::Recordset rs;
    // If the table cannot be opened, the helper records a test failure and returns an empty list.
    if (!c.open(db.path, {}) || !rs.open(c, QStringLiteral("Xdots"))) {
      ADD_FAILURE() << "cannot read Xdots";
      return all;
    }
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
      all.push_back({rs.value(QStringLiteral("编号")).toInt(), rs.text(QStringLiteral("点组类")),
                     rs.text(QStringLiteral("点组名")), rs.text(QStringLiteral("坐标"))});
    rs.close();
    c.close();
    return all;
  }

  void store(const QString& className, const QString& coordinates) {
    // An ASSERT inside a void helper returns only from the helper, not from the calling test.
    ASSERT_TRUE(StoreNewGroup(db, ui, className, coordinates));
  }

  cad::Drawing& drawing() { return app.ActiveDocument()->drawing(); }
  std::vector<cad::CircleData> circles() {
    std::vector<cad::CircleData> all;
    // Entity ids run from 0 to count-1, and only circles are kept, so outlines are left out.
    for (std::uint32_t id = 0; id < drawing().count(); ++id)
      if (drawing().type(id) == cad::EntityType::Circle) all.push_back(drawing().circle(id));
    return all;
  }
  void pick(double x, double y) { host.points.push_back(cad::CadPoint{x, y, 0}); }

  HeadlessSession session;
  cad::HeadlessHost& host = session.host;
  cad::Application& app = session.app;
  ScriptedInteraction& ui = session.ui;
  records::DesignDatabase& db = session.database;
  DesignContext& context = session.context;
  parvel::testing::DatabaseFolder folder;
  RandomSeeds seeds;
  bool visible = true;
};

TEST_F(Library, TreeListsNinetyClassesWithTheirStoredGroups) {
  store("Dots-30", "1 2");
  store("Dots-5", "3 4");
  store("Dots-30", "5 6");
  store("Dots-030", "7 8");  // a class typed with a leading zero: no tree item
  // An empty Dots-0 entry gets no tree item either, because the tree only covers Dots-1 to
  // Dots-90.
  store("Dots-0", "");
  const auto w = open();
  const auto& tree = w->tree();
  ASSERT_EQ(tree.size(), 90u);
  EXPECT_EQ(tree.front().text, "Dots-1");
  EXPECT_EQ(tree.back().text, "Dots-90");
  // Index 29 is Dots-30. Its groups are named Lay-1 and Lay-2 by position, while value holds the
  // record numbers 1 and 3.
  ASSERT_EQ(tree[29].children.size(), 2u);
  EXPECT_EQ(tree[29].children[0].text, "Lay-1");
  EXPECT_EQ(tree[29].children[0].value, 1);
  EXPECT_EQ(tree[29].children[1].text, "Lay-2");
  EXPECT_EQ(tree[29].children[1].value, 3);
  ASSERT_EQ(tree[4].children.size(), 1u);
  EXPECT_EQ(tree[4].children[0].text, "Lay-1");
  int listed = 0;
  for (const auto& c : tree) listed += int(c.children.size());
  EXPECT_EQ(listed, 3);
  // With no group loaded, the grid holds only its centred heading row.
  EXPECT_EQ(w->grid().texts(), (std::vector<QStringList>{{"X-坐标", "Y-坐标"}}));
  EXPECT_EQ(w->grid().alignment(0, 0), Qt::AlignCenter);
}

TEST_F(Library, GeneratedGroupIsDrawnStoredAndNamedInItsClass) {
  const auto w = open();
  std::vector<GeneratedGroup> drawn;
  w->onGroupDrawn = [&](const GeneratedGroup& g) { drawn.push_back(g); };
  w->setText("编辑框_乱点数", "12");
  pick(10, 20);
  // Two generations in a row, each answering one start-point prompt; the window does not show
  // again between them.
  w->click("按钮_产生乱点");
  pick(10, 40);
  w->click("按钮_产生乱点");

  EXPECT_FALSE(visible);  // the window stays hidden
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(host.prompts, QStringList({"请输入起始点:", "请输入起始点:"}));
  const auto stored = rows();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].className, "Dots-12");
  EXPECT_EQ(stored[0].name, "Lay-1");
  EXPECT_EQ(stored[1].name, "Lay-2");
  // The coordinates passed to onGroupDrawn are exactly the text that was stored.
  EXPECT_EQ(stored[0].coordinates, drawn[0].coordinates);

  // The circles (radius 0.4) stand at the corner plus the stored numbers.
  const auto all = circles();
  // Two groups of 12 dots each.
  ASSERT_EQ(all.size(), 24u);
  const QStringList numbers = stored[0].coordinates.split(' ');
  ASSERT_EQ(numbers.size(), 24);
  for (int i = 0; i < 12; ++i) {
    // Each stored pair is an offset from (10,20), the corner picked for the first group.
    EXPECT_DOUBLE_EQ(all[i].x, 10 + numbers[2 * i].toDouble());
    EXPECT_DOUBLE_EQ(all[i].y, 20 + numbers[2 * i + 1].toDouble());
    EXPECT_EQ(all[i].radius, 0.4);
  }
  // Each generation asks one completion question, and a zoom to extents followed both times.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "网点已创建完毕！要显示全部图形吗？");
  EXPECT_EQ(ui.messages[0].title, "网点创建完毕！");
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(host.zoomExtentsCount, 2);
}

TEST_F(Library, LongGenerationSaysItIsWorkingAndLetsTheWindowPaint) {
  const auto w = open();
  int busy = 0;
  w->onBusy = [&] { ++busy; };
  w->setText("编辑框_乱点数", "90");
  pick(0, 0);
  w->click("按钮_产生乱点");
  // A 90-dot run takes many passes, and each pass reports through onBusy and a note on the command
  // line.
  EXPECT_GT(busy, 10);
  const QStringList notes = host.lines.filter("正在产生第1组乱点：已布");
  ASSERT_GT(notes.size(), 3);
  // The last note names the 90-dot target.
  EXPECT_TRUE(notes.last().endsWith("点，目标90点……")) << notes.last().toStdString();
}

TEST_F(Library, TenGroupsAreEachStoredRightAfterTheyAreDrawn) {
  const auto w = open();
  w->setText("编辑框_乱点数", "6");
  std::vector<std::size_t> storedWhenDrawn;
  std::vector<double> cornersX;
  // The callback reads the table as each group is drawn, so the counts show each group was stored
  // before the next one was drawn.
  w->onGroupDrawn = [&](const GeneratedGroup& g) {
    storedWhenDrawn.push_back(rows().size());
    cornersX.push_back(g.corner.x);
  };
  pick(100, 0);
  w->click("按钮_10组到数据库");
  EXPECT_EQ(storedWhenDrawn, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Each group's corner moves 10 units along X from the picked point.
  EXPECT_EQ(cornersX, (std::vector<double>{100, 110, 120, 130, 140, 150, 160, 170, 180, 190}));
  EXPECT_EQ(rows().back().name, "Lay-10");
  EXPECT_EQ(ui.messages.size(), 1u);  // one completion question for the batch
}

TEST_F(Library, CountsOfNoneAndOverNinety) {
  const auto w = open();
  w->setText("编辑框_乱点数", "0");
  pick(0, 0);
  w->click("按钮_产生乱点");
  // A count of 0 still stores a Dots-0 row with empty coordinates and draws the outline.
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].className, "Dots-0");
  EXPECT_EQ(rows()[0].coordinates, "");
  EXPECT_EQ(drawing().count(), 1u);  // the outline only

  w->setText("编辑框_乱点数", "100");
  pick(0, 20);
  w->click("按钮_产生乱点");
  // The number in the class name starts at index 5, after "Dots-". A request for 100 is capped at
  // 90, and the generator may place fewer dots.
  const int k = rows()[1].className.mid(5).toInt();
  EXPECT_LE(k, 90);
  EXPECT_GT(k, 40);
  // Two numbers per dot.
  EXPECT_EQ(rows()[1].coordinates.split(' ').size(), 2 * k);
}

TEST_F(Library, AddToDatabaseStoresTheAreaCirclesAsTyped) {
  cad::ModelSpace* space = app.ActiveDocument()->modelSpace();
  // The offsets 1.234 and 5.675 from the corner (50,60) exercise the rounding of values read back.
  space->AddCircle({50 + 1.234, 60 + 5.675, 0}, 0.4);
  space->AddCircle({50 + 3, 60 + 3, 0}, 0.4);
  space->AddLightweightPolyline({52, 62, 53, 63});  // selected, not a circle
  space->AddCircle({70, 60, 0}, 0.4);               // outside the area
  const auto w = open();
  // The class name uses the count text as typed, leading zero included, as the Dots-03 row below
  // shows.
  w->setText("编辑框_乱点数", "030");
  visible = true;

  // 3 entities in the area, 30 expected: nothing is stored, the window stays hidden.
  pick(50, 60);
  w->click("按钮_加到数据库");
  EXPECT_TRUE(rows().empty());
  EXPECT_FALSE(visible);

  // Three entities lie in the area, the polyline among them, and 3 are expected, so the add goes
  // ahead and only the two circles are stored.
  w->setText("编辑框_乱点数", "03");
  pick(50, 60);
  w->click("按钮_加到数据库");
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].className, "Dots-03");
  EXPECT_EQ(rows()[0].name, "Lay-1");
  // Values are read back to hundredths, so 1.234 becomes 1.23 and 5.675 becomes 5.68.
  EXPECT_EQ(rows()[0].coordinates, "1.23 5.68 3 3");
  EXPECT_TRUE(visible);
  // After a successful add the window shows again and the banner is the last line printed.
  EXPECT_EQ(host.prompts.last(), "请选择起始点:");
  EXPECT_EQ(host.lines.last(), cad::CadConnection::bannerText());
}

TEST_F(Library, ReadBackRoundsToHundredthsHalvesAwayFromZero) {
  struct Case { double value, rounded; };
  // Halves round away from zero for both signs, and -0.004 rounds to 0.
  for (const Case& c : {Case{1.234, 1.23}, Case{5.675, 5.68}, Case{-1.235, -1.24}, Case{0.005, 0.01},
                        Case{8.3, 8.3}, Case{-0.004, 0}})
    EXPECT_DOUBLE_EQ(roundToHundredths(c.value), c.rounded) << c.value;
}

TEST_F(Library, RoundTripGenerateLoadDrawEditAndSave) {
  auto w = open();
  w->setText("编辑框_乱点数", "8");
  pick(0, 0);
  w->click("按钮_产生乱点");
  const GroupRow generated = rows().at(0);

  // The tree is read when the window is made: the next window lists the group.
  w = open();
  // Index 7 is Dots-8, the class named after the count of 8.
  const auto& cls = w->tree()[7];
  ASSERT_EQ(cls.children.size(), 1u);
  w->doubleClickTreeItem(7, 0);
  EXPECT_EQ(w->currentGroupNumber(), generated.number);
  EXPECT_EQ(w->currentClass(), "Dots-8");
  const QStringList numbers = generated.coordinates.split(' ');
  // Eight dots plus the heading row.
  ASSERT_EQ(w->grid().rowCount(), 9);
  EXPECT_EQ(w->grid().text(1, 0), numbers[0]);
  // Row 8, column 1 is the eighth dot's Y, which is the sixteenth number in the stored text.
  EXPECT_EQ(w->grid().text(8, 1), numbers[15]);

  // ACAD绘制 draws the grid's dots with radius 0.5 from a new corner.
  const std::size_t before = circles().size();
  pick(30, 0);
  // Picking (30,0) draws this copy 30 units to the right of the generated group, clear of its
  // 9-unit area.
  w->click("按钮_CAD绘制");
  const auto all = circles();
  ASSERT_EQ(all.size(), before + 8);
  EXPECT_EQ(all.back().radius, 0.5);
  EXPECT_TRUE(visible);

  // Add a circle in the drawing, then read the group back: the drawn dots
  // come back as stored, the new one after them.
  app.ActiveDocument()->modelSpace()->AddCircle({30 + 4.444, 4.449, 0}, 0.5);
  pick(30, 0);
  // Saving reads the circles in the area picked at (30,0) back into the loaded group and rewrites
  // its record.
  w->click("按钮_保存修改");
  const GroupRow saved = rows().at(0);
  EXPECT_EQ(saved.className, generated.className);
  EXPECT_EQ(saved.name, generated.name);
  EXPECT_EQ(saved.coordinates, generated.coordinates + " 4.44 4.45");
  ASSERT_EQ(w->grid().rowCount(), 10);
  EXPECT_EQ(w->grid().text(9, 0), "4.44");
  EXPECT_EQ(w->grid().text(9, 1), "4.45");
  // Existing rows keep their values and their order.
  EXPECT_EQ(w->grid().text(1, 0), numbers[0]);
}

TEST_F(Library, SaveNeedsALoadedGroupAndEnoughCircles) {
  store("Dots-4", "1 1 3 3 5 5 7 7");
  auto w = open();
  // With no group loaded, saving gives one information message and never prompts for a point.
  w->click("按钮_保存修改");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
  EXPECT_TRUE(host.prompts.isEmpty());

  // Index 3 is Dots-4, and child 0 is its only group.
  w->doubleClickTreeItem(3, 0);
  app.ActiveDocument()->modelSpace()->AddCircle({1, 1, 0}, 0.5);
  pick(0, 0);
  w->click("按钮_保存修改");  // one circle, four expected: nothing changes
  EXPECT_EQ(rows()[0].coordinates, "1 1 3 3 5 5 7 7");
  EXPECT_EQ(w->grid().rowCount(), 5);
}

TEST_F(Library, SeriesDrawsEveryGroupOfTheLoadedClass) {
  store("Dots-2", "1 1 2 2");
  store("Dots-3", "1 1 2 2 3 3");
  store("Dots-2", "4 4 5 5");
  auto w = open();
  w->click("按钮_绘系列点");  // no class yet: nothing at all
  EXPECT_TRUE(host.prompts.isEmpty());

  // This first loads the second Dots-2 group, then double-clicks the class item, which resets the
  // group number to 0 but keeps the class.
  w->doubleClickTreeItem(1, 1);
  w->doubleClickTreeItem(1);  // a class item: no group, the class stays
  EXPECT_EQ(w->currentGroupNumber(), 0);
  EXPECT_EQ(w->currentClass(), "Dots-2");
  pick(0, 0);
  w->click("按钮_绘系列点");
  const auto all = circles();
  ASSERT_EQ(all.size(), 4u);
  // all[1] is the first group's second dot at x 2. all[2] is the second group's first dot, drawn
  // 10 units to the right at 4 + 10 = 14, with its y left unshifted, as all[3] at y 5 shows.
  EXPECT_EQ(all[1].x, 2);
  EXPECT_EQ(all[2].x, 14);
  EXPECT_EQ(all[3].y, 5);
  EXPECT_EQ(all[0].radius, 0.5);
  EXPECT_EQ(drawing().count(), 6u);  // two outlines
  EXPECT_FALSE(visible);
}

TEST_F(Library, GridMenuEditsRowsOnly) {
  store("Dots-2", "1 1 2 2");
  auto w = open();
  w->doubleClickTreeItem(1, 0);
  w->grid().setCursor(2, 0);
  // Inserting at cursor row 2 puts an empty row before the second data row.
  w->runGridMenuItem(GridEditItem::InsertRow);
  EXPECT_EQ(w->grid().texts(), (std::vector<QStringList>{{"X-坐标", "Y-坐标"}, {"1", "1"}, {"", ""}, {"2", "2"}}));
  w->grid().setCursor(1, 0);
  // Deleting at row 1 removes the first data row, leaving the heading plus two rows.
  w->runGridMenuItem(GridEditItem::DeleteRow);
  EXPECT_EQ(w->grid().rowCount(), 3);
  EXPECT_FALSE(w->gridMenuItemEnabled(GridEditItem::InsertColumn));
  EXPECT_FALSE(w->gridMenuItemEnabled(GridEditItem::DeleteColumn));
  EXPECT_TRUE(w->gridMenuItemEnabled(GridEditItem::Export));
  // Running the disabled column item directly still leaves two columns.
  w->runGridMenuItem(GridEditItem::InsertColumn);
  EXPECT_EQ(w->grid().columnCount(), 2);
}

TEST_F(Library, CancelledPointDoesNothingAndShowsTheWindowAgain) {
  auto w = open();
  // No point is queued, so the prompt is cancelled: nothing is drawn or stored, no message
  // appears, and the window shows again.
  w->click("按钮_产生乱点");
  EXPECT_TRUE(visible);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(drawing().count(), 0u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Library, MissingDatabaseIsToldAndTheWindowStillOpens) {
  // A path inside a folder that does not exist makes the connection fail.
  db.path = folder.dir.filePath("none/Parvel.db");
  auto w = open();
  // The tree still lists all 90 classes, and exactly one error message is given.
  EXPECT_EQ(w->tree().size(), 90u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "数据库连接错误！");
}

}  // namespace
