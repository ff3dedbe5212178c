#include "layout/placement/target_field.h"

#include <gtest/gtest.h>

#include "layout/placement/coverage_check.h"
#include "placement_test_util.h"

using namespace parvel;
using parvel::testing::zoneTable;

namespace {

const TransitionShape kShapes[] = {
    {Transition::Linear, 1.2, 1, 2},
    {Transition::Curve1, 1.2, 1, 2},
    {Transition::Curve2, 1.2, 0.5, 2},
    {Transition::Curve1, 3, 1, 1},
    {Transition::Curve2, 0.5, 4, 5},
};

TEST(TransitionShape, RunsFromZeroToOneAndNeverTurnsBack) {
  for (const TransitionShape& shape : kShapes) {
    EXPECT_DOUBLE_EQ(shape(0), 0);
    EXPECT_DOUBLE_EQ(shape(1), 1);
    double previous = 0;
    for (int i = 1; i <= 200; ++i) {
      const double v = shape(i / 200.0);
      EXPECT_GE(v, previous - 1e-15) << int(shape.kind) << " at " << i;
      previous = v;
    }
  }
  // Nonsense coefficients fall back to a usable curve.
  const TransitionShape odd{Transition::Curve2, -3, std::nan(""), -7};
  EXPECT_DOUBLE_EQ(odd(1), 1);
  EXPECT_TRUE(std::isfinite(odd(0.5)));
}

// A table with inner cells filled, one row whose far cell is empty, and the
// default dark zone of 3.
const QStringList kTable = {";0;3;10;20", "16;10;;;18", "12;8;9;;", "8;10;;14;16", "4;8;;;", "0;10;;;"};

TEST(TargetField, PassesThroughEveryFilledCellAtItsNode) {
  for (const TransitionShape& shape : kShapes) {
    TargetField field;
    ASSERT_TRUE(field.build(zoneTable(kTable), shape));
    EXPECT_DOUBLE_EQ(field.value(0, 16), 10);
    EXPECT_DOUBLE_EQ(field.value(20, 16), 18);
    EXPECT_DOUBLE_EQ(field.value(0, 12), 8);
    EXPECT_DOUBLE_EQ(field.value(3, 12), 9);
    EXPECT_DOUBLE_EQ(field.value(10, 8), 14);
    EXPECT_DOUBLE_EQ(field.value(20, 8), 16);
    // A row whose far cell is empty ends at the far-end value of the top row.
    EXPECT_DOUBLE_EQ(field.value(20, 12), 18);
    EXPECT_DOUBLE_EQ(field.value(20, 0), 18);
  }
}

TEST(TargetField, VariesLinearlyBetweenRowsAndStaysWithinTheNodes) {
  TargetField field;
  ASSERT_TRUE(field.build(zoneTable(kTable), kShapes[1]));
  for (double x : {0.0, 1.5, 7.0, 19.0}) {
    EXPECT_NEAR(field.value(x, 10), (field.value(x, 8) + field.value(x, 12)) / 2, 1e-12);
    EXPECT_NEAR(field.value(x, 5), 0.75 * field.value(x, 4) + 0.25 * field.value(x, 8), 1e-12);
  }
  for (int i = 0; i <= 40; ++i) {
    const TargetField::Section section = field.section(i * 0.5);
    for (int j = -2; j <= 34; ++j) {
      const double v = field.value(i * 0.5, j * 0.5);
      EXPECT_DOUBLE_EQ(section.value(j * 0.5), v);
      EXPECT_GE(v, field.minimum() - 1e-12);
      EXPECT_LE(v, field.maximum() + 1e-12);
    }
  }
}

TEST(TargetField, DarkZoneKeepsTheLedPatternThenConvergesToTheFarEnd) {
  // The built default: LED rows 8, midpoint and edges 10, dark zone 3.
  const ZoneTable table = zoneTable({";0;3;20", "16;10;;18", "12.00;8;;", "8.00;10;;", "4.00;8;;", "0;10;;"});
  for (const TransitionShape& shape : kShapes) {
    TargetField field;
    ASSERT_TRUE(field.build(table, shape));
    for (double x : {0.0, 1.0, 2.0, 2.9}) EXPECT_NEAR(field.value(x, 8) - field.value(x, 12), 2, 1e-9) << x;
    EXPECT_LT(std::fabs(field.value(12, 8) - field.value(12, 12)), 2 - 1e-6);
    EXPECT_NEAR(field.value(20, 8), field.value(20, 12), 1e-12);
    // Away from the light the coverage grows along every row.
    for (double y : {4.0, 8.0, 16.0})
      for (double x = 0.5; x < 20; x += 0.5) EXPECT_GE(field.value(x, y), field.value(x - 0.5, y) - 1e-12);
  }
}

TEST(TargetField, RefusesTablesWithNothingToAimAt) {
  const struct {
    QStringList rows;
  } cases[] = {
      {{";0;3;0", "16;10;;18", "0;10;;"}},      // no X length
      {{";0;3;20", "0;10;;18", "0;10;;"}},      // no Y width
      {{";0;3;20", "16;10;;", "0;10;;"}},       // no far-end value
  };
  for (const auto& c : cases) {
    TargetField field;
    QString why;
    EXPECT_FALSE(field.build(zoneTable(c.rows), {}, &why)) << c.rows.join('|').toStdString();
    EXPECT_FALSE(why.isEmpty());
  }
}

TEST(ClippedCircleArea, MatchesTheDiscAndItsKnownParts) {
  const double r = 0.5, disc = M_PI * r * r;
  const struct {
    double x0, y0, x1, y1, area;
  } cases[] = {
      {-1, -1, 1, 1, disc},       // wholly inside
      {0, -1, 1, 1, disc / 2},    // a half
      {0, 0, 1, 1, disc / 4},     // a quarter
      {-1, 0.5, 1, 1, 0},         // touches only
      {-1, -1, 1, 0.25, disc - (r * r * std::acos(0.5) - 0.25 * std::sqrt(r * r - 0.0625))},  // a cap cut off
  };
  for (const auto& c : cases) EXPECT_NEAR(clippedCircleArea(0, 0, r, c.x0, c.y0, c.x1, c.y1), c.area, 1e-12);
  // A narrow strip, against a fine sum.
  double sum = 0;
  const int n = 2000;
  for (int i = 0; i < n; ++i) {
    const double x = 0.1 + (i + 0.5) * 0.3 / n;
    const double h = std::sqrt(r * r - x * x);
    sum += (std::min(h, 0.2) - std::max(-h, -0.35)) * 0.3 / n;
  }
  EXPECT_NEAR(clippedCircleArea(0, 0, r, 0.1, -0.35, 0.4, 0.2), sum, 1e-6);
}

}  // namespace
