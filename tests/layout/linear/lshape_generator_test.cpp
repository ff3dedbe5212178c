/*
 * Tests the L-shape field in two steps: planLShapeField works out each column's row count,
 * position, pitch and carried size, and drawLShapeField draws those columns from a start point
 * into a HeadlessCad drawing. drawLShapeField returns an empty string on success, or a reason when
 * nothing can be drawn. Entities are created column by column from the bottom up, so a dot's
 * entity id is the sum of the planned rows before it.
 */
#include "layout/linear/lshape_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "headless_cad.h"
#include "layout/linear/dot_columns.h"

using namespace parvel;
using parvel::testing::HeadlessCad;

namespace {

// The default window's circle field, staggered.
LShapeFieldInput defaultField() {
  // Circle shape (0), with the eight sizes, the pitches from 1 to 0.7 and the 20 by 15 area that
  // the window's OK sends for its defaults.
  LShapeFieldInput in;
  in.a = in.b = 0.2f;
  in.c = in.d = 0.3f;
  in.e = in.f = 0.3f;
  in.g = in.h = 0.5f;
  in.l = 1; in.m = 0.7f;
  in.o = 1; in.t = 0.7f;
  in.lengthX = 20; in.lengthY = 15;
  in.shape = 0; in.sides = 5; in.angle = 45;
  return in;
}

// As the X pitch shrinks from 1 to 0.7, 24 columns fit into an X length of 20; column 1 has 15
// rows and the staggered column 2 has 14.
TEST(LShapeGenerator, DefaultFieldHasTheExpectedColumns) {
  const LShapeFieldPlan plan = planLShapeField(defaultField());
  ASSERT_EQ(plan.columnCount, 24);
  EXPECT_FLOAT_EQ(plan.columns[1].x, 1.0f);
  EXPECT_NEAR(plan.columns[23].x, 19.55, 1e-5);
  EXPECT_EQ(plan.columns[0].rows, 15);
  EXPECT_EQ(plan.columns[1].rows, 14);
  // carried is the top radius of the previous column: column 1 ends at diameter 0.3, so 0.15.
  EXPECT_FLOAT_EQ(plan.columns[1].carried, 0.15f);

  HeadlessCad fx;
  std::mt19937 random(1);
  const cad::CadPoint start{10, 20, 0};
  EXPECT_EQ(drawLShapeField(fx.cad, defaultField(), start, random), QString());
  cad::Drawing& d = fx.drawing();
  // Column 1: 15 circles from P.y - 7 upwards, radii growing 0.1 -> 0.15.
  for (std::uint32_t j = 0; j < 15; ++j) {
    const cad::CircleData c = d.circle(j);
    EXPECT_DOUBLE_EQ(c.x, 10);
    // Centred on the start line: 15 rows at pitch 1 begin (15 - 1) / 2 = 7 below y 20.
    EXPECT_NEAR(c.y, 13 + j, 1e-9);
    // The radius grows linearly over j / 14, from half of a (0.1) to half of c (0.15).
    EXPECT_NEAR(c.radius, 0.1 + 0.05 * j / 14, 1e-6);
  }
  // Column 2: 14 rows, staggered about the start line.
  const cad::CircleData firstOfSecond = d.circle(15);
  EXPECT_DOUBLE_EQ(firstOfSecond.x, 11);
  const double p = double(plan.columns[1].pitch);
  // 14 rows centre the same way: the lowest row sits (14 - 1) / 2 = 6.5 pitches below y 20.
  EXPECT_NEAR(firstOfSecond.y, 20 - 6.5 * p, 1e-6);
  long long dots = 0;
  // A column that draws nothing may report negative rows, so rows are clamped before summing.
  for (const LShapeColumn& c : plan.columns) dots += std::max(c.rows, 0LL);
  EXPECT_EQ(d.count(), std::size_t(dots));
  // Towards the top right corner the dots reach half of 0.5.
  EXPECT_NEAR(d.circle(std::uint32_t(d.count() - 1)).radius, 0.25, 1e-6);
}

// Shape 2 draws each dot as a closed four-corner outline, or as one open segment whose constant
// width is the dot's X size when random is set.
TEST(LShapeGenerator, RectanglesArePlainAndBarsWhenJittered) {
  for (bool randomMode : {false, true}) {
    SCOPED_TRACE(randomMode);
    LShapeFieldInput in = defaultField();
    in.shape = 2;
    in.a = 0.1f; in.b = 0.1f; in.c = 0.2f; in.d = 0.3f;
    in.e = 0.2f; in.f = 0.3f; in.g = 0.5f; in.h = 0.7f;
    in.random = randomMode;
    HeadlessCad fx;
    std::mt19937 random(2);
    drawLShapeField(fx.cad, in, {0, 0, 0}, random);
    const auto first = fx.drawing().polyline(0);  // bottom of column 1: 0.1 by 0.1
    if (!randomMode) {
      // The eight coordinates are four x,y corners; width and height both come out as 0.1.
      ASSERT_EQ(first.vertices.size(), 8u);
      EXPECT_TRUE(first.closed);
      EXPECT_NEAR(first.vertices[0] - first.vertices[2], 0.1, 1e-7);
      EXPECT_NEAR(first.vertices[3] - first.vertices[5], 0.1, 1e-7);
    } else {
      ASSERT_EQ(first.vertices.size(), 4u);
      EXPECT_FALSE(first.closed);
      EXPECT_NEAR(first.constantWidth, 0.1, 1e-7);
      EXPECT_NEAR(first.vertices[2] - first.vertices[0], first.vertices[3] - first.vertices[1], 1e-9);
    }
  }
}

TEST(LShapeGenerator, RandomOffsetsStayWithinHalfTheFreeGap) {
  LShapeFieldInput in = defaultField();
  in.random = true;
  const LShapeFieldPlan plan = planLShapeField(in);
  HeadlessCad fx;
  std::mt19937 random(11);
  drawLShapeField(fx.cad, in, {0, 0, 0}, random);
  std::uint32_t id = 0;
  int moved = 0;
  for (const LShapeColumn& col : plan.columns) {
    for (long long j = 0; j < col.rows; ++j, ++id) {
      const cad::CircleData c = fx.drawing().circle(id);
      // The radius is rebuilt from the column's bottom size and row step, rounded through float,
      // and must match exactly.
      const double rx = double(float(double(col.bottomX) + double(j) * col.stepX));
      const double ry = double(float(double(col.bottomY) + double(j) * col.stepY));
      EXPECT_DOUBLE_EQ(c.radius, rx);
      const double dx = c.x - double(col.x);
      const double dy = c.y - (col.lowestOffset + double(j) * double(col.pitch));
      // Each offset stays within half the free space beside the dot, truncated to thousandths: a
      // gap of 1 and a radius of 0.1 give trunc(0.8 * 500) / 1000 = 0.4.
      EXPECT_LE(std::fabs(dx), std::trunc((double(col.gap) - 2 * rx) * 500) / 1000 + 1e-9);
      EXPECT_LE(std::fabs(dy), std::trunc((double(col.pitch) - 2 * ry) * 500) / 1000 + 1e-9);
      EXPECT_NEAR(dx * 1000, std::round(dx * 1000), 1e-6);
      moved += std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9;
    }
  }
  EXPECT_EQ(id, fx.drawing().count());
  EXPECT_GT(moved, int(id) / 2);
}

TEST(LShapeGenerator, FieldsWithoutColumnsDrawNothingAndSayWhy) {
  struct Case { float l, m, lengthX; };
  // X pitches that sum to zero, both pitches zero, and X lengths of 0.4 and -3.
  const Case cases[] = {{0.5f, -0.5f, 20}, {0, 0, 20}, {1, 1, 0.4f}, {1, 1, -3}};
  for (const Case& c : cases) {
    LShapeFieldInput in = defaultField();
    in.l = c.l; in.m = c.m; in.lengthX = c.lengthX;
    HeadlessCad fx;
    std::mt19937 random(1);
    EXPECT_FALSE(drawLShapeField(fx.cad, in, {0, 0, 0}, random).isEmpty()) << c.l << " " << c.m;
    EXPECT_EQ(fx.drawing().count(), 0u);
  }
}

TEST(LShapeGenerator, PolygonsWithoutAnOutlineOrWithTooManyVerticesAreRefused) {
  for (int sides : {0, 1000000000}) {
    LShapeFieldInput in = defaultField();
    in.shape = 3;
    in.sides = sides;
    HeadlessCad fx;
    std::mt19937 random(1);
    // Both side counts are refused with a message containing the polygon shape's name.
    EXPECT_TRUE(drawLShapeField(fx.cad, in, {0, 0, 0}, random).contains("正多边形")) << sides;
    EXPECT_EQ(fx.drawing().count(), 0u);
  }
}

TEST(LShapeGenerator, ColumnsTooShortForTheCarriedDotDrawNothing) {
  LShapeFieldInput in = defaultField();
  in.lengthY = 2.5f;  // H = 1.26: column 1 has three rows
  in.e = in.f = 4.0f;  // and a top dot 2 high, so column 2 keeps no row
  in.g = in.h = 4.0f;
  const LShapeFieldPlan plan = planLShapeField(in);
  ASSERT_TRUE(plan.whyEmpty.isEmpty());
  EXPECT_EQ(plan.columns[0].rows, 3);
  EXPECT_FLOAT_EQ(plan.columns[1].carried, 2.0f);
  EXPECT_LT(plan.columns[1].rows, 1);
  EXPECT_FLOAT_EQ(plan.columns[2].carried, plan.columns[1].carried);  // nothing drawn, R kept
  HeadlessCad fx;
  std::mt19937 random(1);
  drawLShapeField(fx.cad, in, {0, 0, 0}, random);
  long long dots = 0;
  for (const LShapeColumn& c : plan.columns) dots += std::max(c.rows, 0LL);
  // The entity count equals the clamped row total, so the empty column adds none.
  EXPECT_EQ(fx.drawing().count(), std::size_t(dots));
}

}  // namespace
