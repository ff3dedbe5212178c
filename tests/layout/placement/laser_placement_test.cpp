/*
 * Tests planLaserField, which turns a LaserFieldInput, a TargetField built from a zone table and a
 * transition shape, and a GroupTiles source into a DotPlan of dot centres. Every plan is checked
 * against the spacing rule: no two centres closer than diameter plus gap. Most plans are also
 * checked with checkCoverage to see that local coverage follows the field. Random layouts are
 * filled in blocks of side 9 (d + g) and can take dot groups from the tile library. A plan that
 * cannot be made is empty and gives its reason in whyEmpty.
 */
#include "layout/placement/laser_placement.h"

#include <gtest/gtest.h>

#include "layout/placement/coverage_check.h"
#include "placement_test_util.h"

using namespace parvel;
using parvel::testing::leastCentreDistance;
using parvel::testing::zoneTable;

namespace {

// The laser window's default table, and one with a dense far end and an
// uneven dark zone.
const QStringList kDefaultTable = {";0;3;20", "16;10;;18", "12.00;8;;", "8.00;10;;", "4.00;8;;", "0;10;;"};
const QStringList kSteepTable = {";0;5;30", "20;6;;60", "15.00;3;;", "10.00;12;;", "5.00;3;;", "0;6;;"};

// One scenario: a name for SCOPED_TRACE, a zone table held by pointer to the constants above, and
// the transition and input.
struct Case {
  const char* name;
  const QStringList* table;
  TransitionShape shape;
  LaserFieldInput in;
};

// The dot 0.05 and gap 0.012 are the defaults unless given; other fields keep LaserFieldInput's
// defaults.
LaserFieldInput input(bool random, bool crossed, bool irregular, float uniformity, float length, float width,
                      float d = 0.05f, float g = 0.012f) {
  LaserFieldInput in;
  in.diameter = d;
  in.gap = g;
  in.random = random;
  in.crossed = crossed;
  in.irregular = irregular;
  in.uniformity = uniformity;
  in.length = length;
  in.width = width;
  return in;
}

// Random cases use lengths in whole blocks: a block of 9 * 0.062 = 0.558 makes 20.088 = 36 blocks
// and 15.624 = 28, and with d 0.2 and g 0.025 a block is 2.025, so 20.25 = 10 blocks.
const Case kCases[] = {
    {"uniform vertical irregular", &kDefaultTable, {Transition::Curve1, 1.2, 1, 2}, input(false, false, true, 5, 20, 16)},
    {"uniform crossed regular", &kDefaultTable, {Transition::Linear}, input(false, true, false, 10, 20, 16)},
    {"uniform crossed most irregular", &kSteepTable, {Transition::Curve2, 2, 1.5, 3}, input(false, true, true, 1, 30, 20)},
    {"random blocks", &kDefaultTable, {Transition::Curve1, 1.2, 1, 2}, input(true, false, false, 5, 20.088f, 15.624f)},
    {"random blocks steep", &kSteepTable, {Transition::Curve2, 2, 1.5, 3}, input(true, false, false, 5, 30.132f, 20.088f)},
    {"random larger dots", &kDefaultTable, {Transition::Linear}, input(true, false, false, 5, 20.25f, 16.2f, 0.2f, 0.025f)},
};

TEST(LaserPlacement, CoverageFollowsTheTargetAndTheGapHoldsEverywhere) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TargetField field;
    ASSERT_TRUE(field.build(zoneTable(*c.table), c.shape));
    GroupTiles tiles;
    std::mt19937 random(7);
    const DotPlan plan = planLaserField(c.in, field, tiles, random);
    ASSERT_TRUE(plan.whyEmpty.isEmpty()) << plan.whyEmpty.toStdString();
    ASSERT_GT(plan.count(), 1000u);

    // D is the least allowed centre distance, and it is also used as the cell side of the grid
    // search.
    const double D = double(c.in.diameter) + double(c.in.gap);
    EXPECT_GE(leastCentreDistance(plan, D), D - 1e-9);

    // Coverage windows are at least 2 wide and at least four block sides.
    const CoverageCheck check = checkCoverage(plan, field, std::max(2.0, 4 * laserBlockSide(c.in)));
    EXPECT_EQ(check.dotsOutside, 0u);
    EXPECT_GE(check.shareWithin(), 0.95) << "worst " << check.worstError;
    // The zone's overall achieved coverage must be within 0.5 of its target.
    EXPECT_NEAR(check.zoneAchieved, check.zoneTarget, 0.5);
  }
}

TEST(LaserPlacement, SameSeedSamePlan) {
  TargetField field;
  ASSERT_TRUE(field.build(zoneTable(kDefaultTable), {}));
  for (bool random : {false, true}) {
    // Each plan gets fresh tiles, so neither run starts from tiles the other has used.
    GroupTiles tiles1, tiles2;
    std::mt19937 r1(3), r2(3);
    const LaserFieldInput in = input(random, false, true, 3, 10.044f, 10.044f);
    const DotPlan a = planLaserField(in, field, tiles1, r1), b = planLaserField(in, field, tiles2, r2);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
  }
}

// Library tiles reach to 0.2 and 8.3 units: side by side their dots come 0.9
// units apart across the border. Every conflict is moved within its block.
TEST(LaserPlacement, LibraryTilesAcrossBlockBordersKeepTheGapAndTheirCounts) {
  // A target that asks for 30 dots in every block of 9 (d + g).
  const double d = 0.05, g = 0.012, S = 9 * (d + g);
  // With S = 0.558, 30 dot areas over S squared give a fraction of about 0.189.
  const double a = M_PI * d * d / 4;
  const double fraction = 30 * a / (S * S);
  // 17 significant digits keep the table text close enough to ask for exactly 30 dots per block.
  const QString c = QString::number(coveragePercent(fraction), 'g', 17);
  TargetField field;
  ASSERT_TRUE(field.build(zoneTable({";0;3;20", "10;" + c + ";;" + c, "5;" + c + ";;", "0;" + c + ";;"}), {}));

  GroupTiles tiles;
  Tile edgy;
  // 30 dots at steps of 0.9 from 0.2 to 8.3: ten on the left border, ten on the right, and ten
  // alternating between bottom and top.
  for (int i = 0; i < 30; ++i) {
    // Dots on all four borders of the area and inside.
    const float along = 0.2f + float(i % 10) * 0.9f;
    if (i < 10) edgy.push_back({0.2f, along});
    else if (i < 20) edgy.push_back({8.3f, along});
    else edgy.push_back({along, i % 2 ? 0.2f : 8.3f});
  }
  tiles.addLibraryGroup(30, edgy);
  ASSERT_EQ(tiles.libraryGroups(), 1);

  std::mt19937 random(11);
  // Six blocks by six, 36 blocks in all.
  const LaserFieldInput in = input(true, false, false, 5, float(6 * S), float(6 * S));
  const DotPlan plan = planLaserField(in, field, tiles, random);
  // The count is exact: moving dots out of border conflicts drops none.
  ASSERT_EQ(plan.count(), 36u * 30u);
  EXPECT_GE(leastCentreDistance(plan, d + g), d + g - 1e-9);
  // Every block still holds its 30 dots.
  std::vector<int> perBlock(36, 0);
  for (std::size_t k = 0; k < plan.count(); ++k) {
    // The index is clamped to 5 so that a dot on the far edge counts in the last block.
    const int bx = std::min(5, int(plan.x[k] / S)), by = std::min(5, int(plan.y[k] / S));
    ++perBlock[std::size_t(by * 6 + bx)];
  }
  for (int n : perBlock) EXPECT_EQ(n, 30);
}

TEST(LaserPlacement, NoOrNegativeCoveragePlacesNothingThere) {
  // The lower half asks for none (one row even for a negative coverage).
  TargetField field;
  // Coverage is 0 at y 4 and -300 at y 0, so the test expects no dot below y 3.9.
  ASSERT_TRUE(field.build(zoneTable({";0;3;10", "10;20;;20", "6;20;;", "4;0;;0", "0;-300;;-300"}), {}));
  for (bool random : {false, true}) {
    GroupTiles tiles;
    std::mt19937 r(2);
    const DotPlan plan = planLaserField(input(random, false, false, 10, 10.044f, 10.044f), field, tiles, r);
    ASSERT_GT(plan.count(), 100u);
    for (std::size_t k = 0; k < plan.count(); ++k) EXPECT_GT(plan.y[k], 3.9) << random;
  }
}

TEST(LaserPlacement, ImpossibleInputIsRefusedWithAReason) {
  TargetField field;
  ASSERT_TRUE(field.build(zoneTable(kDefaultTable), {}));
  GroupTiles tiles;
  std::mt19937 random(1);
  const LaserFieldInput cases[] = {
      input(false, false, false, 10, 20, 16, 0, 0.012f),        // no dot size
      input(false, false, false, 10, 20, 16, 0.05f, -0.1f),     // negative gap
      input(false, false, false, 10, 0.01f, 16),                // zone smaller than a dot
      input(false, false, false, 10, 1e5f, 1e5f, 0.001f, 0.f),  // beyond any drawing
  };
  for (const LaserFieldInput& in : cases) {
    const DotPlan plan = planLaserField(in, field, tiles, random);
    // Every refusal leaves the plan empty and gives a reason.
    EXPECT_EQ(plan.count(), 0u);
    EXPECT_FALSE(plan.whyEmpty.isEmpty());
  }
}

}  // namespace
