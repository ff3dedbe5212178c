#include "luminance/uniformity.h"

#include <gtest/gtest.h>

namespace parvel {
namespace {

LuminanceMap mapOf(int columns, int rows, double cell, double (*f)(double x, double y)) {
  LuminanceMap m;
  m.columns = columns;
  m.rows = rows;
  m.cell = cell;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) m.value.push_back(float(f((i + 0.5) * cell, (j + 0.5) * cell)));
  return m;
}

TEST(UniformityTest, StandardPointsSitOnTheSixthsAndTwelfths) {
  const std::vector<MeasuringPoint> nine = ninePoints(120, 60);
  ASSERT_EQ(nine.size(), 9u);
  // Top row first, each row from the entry edge outward.
  EXPECT_DOUBLE_EQ(nine[0].x, 20);
  EXPECT_DOUBLE_EQ(nine[0].y, 50);
  EXPECT_DOUBLE_EQ(nine[4].x, 60);
  EXPECT_DOUBLE_EQ(nine[4].y, 30);
  EXPECT_DOUBLE_EQ(nine[8].x, 100);
  EXPECT_DOUBLE_EQ(nine[8].y, 10);
  const std::vector<MeasuringPoint> thirteen = thirteenPoints(120, 60);
  ASSERT_EQ(thirteen.size(), 13u);
  EXPECT_DOUBLE_EQ(thirteen[9].x, 10);
  EXPECT_DOUBLE_EQ(thirteen[9].y, 55);
  EXPECT_DOUBLE_EQ(thirteen[12].x, 110);
  EXPECT_DOUBLE_EQ(thirteen[12].y, 5);
}

TEST(UniformityTest, FiguresAreLowestOverHighest) {
  // Brightness falling linearly along X from 2 to 1 over 120 mm: the points
  // at X = 20 and 100 read 1.8333 and 1.1667, the corner points 1.9167 and
  // 1.0833, the cells 1.9958 and 1.0042.
  const LuminanceMap m = mapOf(120, 60, 1, [](double x, double) { return 2 - x / 120; });
  const Uniformity u = measureUniformity(m);
  EXPECT_NEAR(u.ninePoint, (2 - 100.0 / 120) / (2 - 20.0 / 120), 1e-4);
  EXPECT_NEAR(u.thirteenPoint, (2 - 110.0 / 120) / (2 - 10.0 / 120), 1e-4);
  EXPECT_NEAR(u.map, (2 - 119.5 / 120) / (2 - 0.5 / 120), 1e-6);
  EXPECT_NEAR(u.mean, 1.5, 1e-6);
  // The map's own figure from X = 30 on leaves the entry band out.
  EXPECT_NEAR(measureUniformity(m, 5, 30).map, (2 - 119.5 / 120) / (2 - 30.5 / 120), 1e-6);
  ASSERT_EQ(u.nine.size(), 9u);
  EXPECT_NEAR(u.nine[3], 2 - 20.0 / 120, 1e-4);
}

TEST(UniformityTest, MeterAveragesItsSpotAndDarkMapsScoreZero) {
  // A single bright cell under the centre point is diluted by the spot.
  LuminanceMap m = mapOf(60, 60, 1, [](double, double) { return 1.0; });
  m.value[std::size_t(30 * 60 + 30)] = 100;
  const double reading = meterReading(m, {30.5, 30.5}, 5);
  EXPECT_GT(reading, 1.5);
  EXPECT_LT(reading, 10);
  const LuminanceMap dark = mapOf(10, 10, 1, [](double, double) { return 0.0; });
  const Uniformity u = measureUniformity(dark);
  EXPECT_EQ(u.ninePoint, 0);
  EXPECT_EQ(u.map, 0);
  EXPECT_EQ(measureUniformity(LuminanceMap{}).ninePoint, 0);
}

}  // namespace
}  // namespace parvel
