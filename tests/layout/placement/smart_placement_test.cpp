/*
 * Tests `planSmartField` against a `TargetField` built from a zone table on a 20 x 16 plate. Along
 * X the pitches should shrink from the initial to the final value, each dot's diameter should
 * equal the field at its centre, and the rows should sit about the centre line, staggered by half
 * a pitch when `crossed` is set. Two-sided lighting should add a mirrored copy of the plan.
 * Overlapping dots, a diameter of no size and a zero pitch should give an empty plan with a reason
 * in `whyEmpty`.
 */
#include "layout/placement/smart_placement.h"

#include <gtest/gtest.h>

#include <map>

#include "placement_test_util.h"

using namespace parvel;
using parvel::testing::zoneTable;

namespace {

// The header row gives the X nodes, and each following row starts with its Y and then the
// diameters at those nodes.
const QStringList kDefaultTable = {";0;3;20", "16;0.07;;0.10", "12.00;0.05;;", "8.00;0.07;;", "4.00;0.05;;",
                                   "0;0.07;;"};

// The X pitch runs from 0.154 to 0.104 and the Y pitch from 0.19 to 0.12; the first and last
// column gaps checked below come from these.
SmartFieldInput defaults() {
  SmartFieldInput in;
  in.pitchX1 = 0.154f;
  in.pitchX2 = 0.104f;
  in.pitchY1 = 0.19f;
  in.pitchY2 = 0.12f;
  in.length = 20;
  in.width = 16;
  return in;
}

TEST(SmartPlacement, PitchesRunFromInitialToFinalAndDiametersFollowTheTable) {
  TargetField field;
  ASSERT_TRUE(field.build(zoneTable(kDefaultTable), {}));
  for (bool crossed : {true, false}) {
    SmartFieldInput in = defaults();
    in.crossed = crossed;
    const DotPlan plan = planSmartField(in, field);
    ASSERT_TRUE(plan.whyEmpty.isEmpty()) << plan.whyEmpty.toStdString();
    // Columns are keyed by exact X, and the ordered map puts the smallest X first, so `begin` is
    // the column at the entry edge.
    std::map<double, std::vector<double>> columns;
    for (std::size_t k = 0; k < plan.count(); ++k) {
      columns[plan.x[k]].push_back(plan.y[k]);
      EXPECT_NEAR(plan.diameter[k], field.value(plan.x[k], plan.y[k]), 1e-6);
    }
    ASSERT_GT(columns.size(), 100u);
    std::vector<double> xs;
    for (const auto& [x, ys] : columns) xs.push_back(x);
    EXPECT_NEAR(xs[1] - xs[0], 0.154, 1e-3);
    EXPECT_NEAR(xs.back() - xs[xs.size() - 2], 0.104, 3e-3);
    // Each gap is no wider than the one before it, so the pitch never grows along X.
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_LT(xs[i + 1] - xs[i], xs[i] - xs[i - 1] + 1e-12);
    const std::vector<double>& first = columns.begin()->second;
    const std::vector<double>& last = columns.rbegin()->second;
    // This reads the plan's dots within a column in rising Y order, so the first gap is positive.
    EXPECT_NEAR(first[1] - first[0], 0.19, 2e-3);
    EXPECT_NEAR(last[1] - last[0], 0.12, 2e-3);
    // Rows stand about the centre line: on it in aligned columns, half a
    // pitch off it in the staggered second column.
    auto nearestToCentre = [](const std::vector<double>& ys) {
      double best = HUGE_VAL;
      // 8 is half of the 16 mm width, the centre line.
      for (double y : ys) best = std::min(best, std::fabs(y - 8));
      return best;
    };
    const std::vector<double>& second = std::next(columns.begin())->second;
    EXPECT_NEAR(nearestToCentre(first), 0, 1e-9);
    // In crossed mode the second column has no row on the centre line; with a Y pitch near 0.19
    // its nearest row lies about 0.095 off it.
    EXPECT_NEAR(nearestToCentre(second), crossed ? (second[1] - second[0]) / 2 : 0, 1e-9);
    for (double y : second) {
      // The staggered column keeps at least half a pitch clear of both edges, 0 and 16.
      EXPECT_GE(y, (second[1] - second[0]) / 2 - 1e-9);
      EXPECT_LE(y, 16 - (second[1] - second[0]) / 2 + 1e-9);
    }
  }
}

TEST(SmartPlacement, TwoSidedLightingMirrorsTheFieldAboutTheFarEnd) {
  TargetField field;
  ASSERT_TRUE(field.build(zoneTable(kDefaultTable), {}));
  SmartFieldInput in = defaults();
  const DotPlan one = planSmartField(in, field);
  in.twoSided = true;
  const DotPlan two = planSmartField(in, field);
  ASSERT_EQ(two.count(), 2 * one.count());
  for (std::size_t k = 0; k < one.count(); k += 97) {
    // The mirrored half follows the first half in the plan, with X reflected about the far end at
    // 20, so x becomes 40 - x; a stride of 97 checks a sample of dots.
    EXPECT_DOUBLE_EQ(two.x[one.count() + k], 40 - one.x[k]);
    EXPECT_DOUBLE_EQ(two.y[one.count() + k], one.y[k]);
    EXPECT_FLOAT_EQ(two.diameter[one.count() + k], one.diameter[k]);
  }
}

TEST(SmartPlacement, OverlappingDotsAreRefusedNamingWhere) {
  // Dots of 0.3 at the far end with pitches of 0.12 to 0.15 overlap.
  TargetField field;
  // The last cell of the top row sets 0.3 at the far end.
  ASSERT_TRUE(field.build(zoneTable({";0;3;20", "16;0.07;;0.3", "8;0.05;;", "0;0.07;;"}), {}));
  const DotPlan plan = planSmartField(defaults(), field);
  EXPECT_EQ(plan.count(), 0u);
  EXPECT_TRUE(plan.whyEmpty.contains("X=")) << plan.whyEmpty.toStdString();
  EXPECT_TRUE(plan.whyEmpty.contains("重叠")) << plan.whyEmpty.toStdString();

  // A diameter of no size inside the zone is refused too, as are zero pitches.
  ASSERT_TRUE(field.build(zoneTable({";0;3;20", "16;0.07;;0.1", "8;-0.05;;", "0;0.07;;"}), {}));
  EXPECT_FALSE(planSmartField(defaults(), field).whyEmpty.isEmpty());
  SmartFieldInput zeroPitch = defaults();
  zeroPitch.pitchY2 = 0;
  // The table is rebuilt with good values, so only the zero pitch can cause the refusal.
  ASSERT_TRUE(field.build(zoneTable(kDefaultTable), {}));
  EXPECT_FALSE(planSmartField(zeroPitch, field).whyEmpty.isEmpty());
}

}  // namespace
