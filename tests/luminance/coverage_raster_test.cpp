#include "luminance/coverage_raster.h"

#include <gtest/gtest.h>

#include <cmath>

namespace parvel {
namespace {

constexpr double kPi = 3.14159265358979323846;

ZoneTable tableOf(const QStringList& rows) {
  ZoneTable t(int(rows.size()), 3);
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells = rows[r].split(u';');
    for (int c = 0; c < cells.size(); ++c) t.setText(r, c, cells[c]);
  }
  return t;
}

TEST(CoverageRasterTest, TableValuesBecomeCoveredShares) {
  // Coverage 25 % of the uncovered area covers a fifth of the plate.
  TargetField percent;
  ASSERT_TRUE(percent.build(tableOf({";0;10", "4;25;25", "0;25;25"}), TransitionShape{}));
  const CoverageRaster laser = rasterFromCoverageField(percent, 1);
  EXPECT_EQ(laser.columns, 10);
  EXPECT_EQ(laser.rows, 4);
  for (float c : laser.coverage) EXPECT_NEAR(c, 0.2, 1e-6);

  // One dot of 0.1 mm in every 0.2 x 0.25 mm pitch rectangle.
  TargetField diameters;
  ASSERT_TRUE(diameters.build(tableOf({";0;10", "4;0.1;0.1", "0;0.1;0.1"}), TransitionShape{}));
  const CoverageRaster smart = rasterFromDiameterField(diameters, DotPitches{0.2, 0.2, 0.25, 0.25}, 1);
  for (float c : smart.coverage) EXPECT_NEAR(c, kPi * 0.01 / 4 / 0.05, 1e-6);
  // Pitches narrowing toward the far end raise the coverage there.
  const CoverageRaster narrowing = rasterFromDiameterField(diameters, DotPitches{0.3, 0.15, 0.3, 0.15}, 1);
  EXPECT_LT(narrowing.at(0, 0), narrowing.at(9, 0));
}

TEST(CoverageRasterTest, DotsOfAPlanAreCountedInTheirCells) {
  // A 0.5 mm grid of 0.2 mm dots over the left half, none on the right.
  DotPlan plan;
  plan.length = 4;
  plan.width = 2;
  plan.equalDiameter = 0.2f;
  for (double x = 0.25; x < 2; x += 0.5)
    for (double y = 0.25; y < 2; y += 0.5) {
      plan.x.push_back(x);
      plan.y.push_back(y);
    }
  const CoverageRaster r = rasterFromPlan(plan, 1);
  ASSERT_EQ(r.columns, 4);
  ASSERT_EQ(r.rows, 2);
  for (int j = 0; j < 2; ++j) {
    EXPECT_NEAR(r.at(0, j), 4 * kPi * 0.01, 1e-5);
    EXPECT_NEAR(r.at(1, j), 4 * kPi * 0.01, 1e-5);
    EXPECT_EQ(r.at(2, j), 0.0f);
    EXPECT_EQ(r.at(3, j), 0.0f);
  }
  EXPECT_TRUE(rasterFromPlan(DotPlan{}, 1).coverage.empty());
}

}  // namespace
}  // namespace parvel
