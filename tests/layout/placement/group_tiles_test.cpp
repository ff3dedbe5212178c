#include "layout/placement/group_tiles.h"

#include <gtest/gtest.h>

#include "common/scripted_interaction.h"
#include "layout/density/laser_random_layout_window.h"
#include "layout/headless_session.h"
#include "layout/random_source.h"
#include "placement_test_util.h"
#include "randomdots/xdots_table.h"
#include "records/database_fixture.h"

using namespace parvel;

namespace {

// "x y x y ..." of n dots along the left and right borders of the unit area,
// where tiles side by side come nearest.
QString borderGroup(int n) {
  QStringList numbers;
  for (int i = 0; i < n; ++i)
    numbers << (i % 2 ? "8.3" : "0.2") << QString::number(0.2 + (i / 2) * 1.0 + (i % 2) * 0.5, 'f', 1);
  return numbers.join(' ');
}

TEST(GroupTiles, LibraryGroupsAreReadByClassAndMisfitsSkipped) {
  parvel::testing::DatabaseFolder folder;
  records::DesignDatabase db;
  db.path = folder.path;
  ScriptedInteraction ui;
  ASSERT_TRUE(StoreNewGroup(db, ui, "Dots-3", "0.2 0.2 4.5 4.5 8.3 8.3"));
  ASSERT_TRUE(StoreNewGroup(db, ui, "Dots-3", "1 1 2 2"));        // two dots for a class of three
  ASSERT_TRUE(StoreNewGroup(db, ui, "Dots-x", "1 1"));            // no count
  ASSERT_TRUE(StoreNewGroup(db, ui, "Dots-2", "1 1 12 1"));       // outside the area

  GroupTiles tiles;
  tiles.loadLibrary(db);
  EXPECT_EQ(tiles.libraryGroups(), 1);
  std::mt19937 random(1);
  const Tile& tile = tiles.pick(3, random);
  ASSERT_EQ(tile.size(), 3u);
  EXPECT_FLOAT_EQ(tile[2].x, 8.3f);
  // Classes the library lacks are generated, with the count asked for.
  EXPECT_EQ(tiles.pick(20, random).size(), 20u);
  EXPECT_EQ(tiles.pick(70, random).size(), 70u);

  // A missing file is no error: the generated groups serve.
  records::DesignDatabase none;
  none.path = folder.dir.filePath("nothing.db");
  GroupTiles empty;
  empty.loadLibrary(none);
  EXPECT_EQ(empty.libraryGroups(), 0);
}

TEST(GroupTiles, RandomLayoutTakesTheLibrarysGroupsAndKeepsTheGapAcrossBorders) {
  parvel::testing::DatabaseFolder folder;
  HeadlessSession s;
  s.database.path = folder.path;
  ScriptedInteraction ui;
  for (int n = 1; n <= 30; ++n) ASSERT_TRUE(StoreNewGroup(s.database, ui, QStringLiteral("Dots-%1").arg(n), borderGroup(n)));

  LaserRandomLayoutWindow w(s.params);
  w.setChecked(LaserRandomLayoutWindow::kRandom, true);
  w.keepPlan = true;
  seedLayoutRandom(4);
  s.answerPoint(10, 20);
  w.ok(s.context);
  ASSERT_GT(w.lastDotCount(), 1000u);
  const DotPlan& plan = w.lastPlan();
  EXPECT_GE(parvel::testing::leastCentreDistance(plan, 0.062), double(0.05f) + double(0.012f) - 1e-9);
  // Many dots still sit where the library's groups put them (turned or
  // mirrored): 0.2 or 8.3 units into their block.
  const double unit = double(0.05f) + double(0.012f), block = 9 * unit;
  auto atBorderPlace = [&](double v) {
    const double inBlock = std::fmod(v, block) / unit;
    for (double place : {0.2, 0.7, 8.3, 8.8})
      if (std::fabs(inBlock - place) < 1e-6) return true;
    return false;
  };
  int atLibraryPlace = 0;
  for (std::size_t k = 0; k < plan.count(); ++k)
    if (atBorderPlace(plan.x[k]) || atBorderPlace(plan.y[k])) ++atLibraryPlace;
  EXPECT_GT(atLibraryPlace, int(plan.count() / 4));
}

}  // namespace
