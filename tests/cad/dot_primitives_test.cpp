/*
 * Checks the dot drawing helpers against a headless application. Each helper adds one entity to
 * the active document's drawing through a connected CadConnection and records it as the
 * connection's last dot. The tests recompute the helpers' geometry and compare it exactly, reading
 * entities back from the drawing by id rather than from anything drawn on screen. The fixture
 * connects before every test. A separate test uses a connection that never connected and expects
 * every helper to return a null entity.
 */
#include "cad/dot_primitives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/drawing.h"
#include "cad/headless_host.h"
#include "common/scripted_interaction.h"

using namespace parvel;
using namespace parvel::cad;

namespace {

// Member order matters: app is built from a pointer to host, so host must be declared, and
// therefore constructed, before it.
struct PrimitiveTest : ::testing::Test {
  HeadlessHost host;
  Application app{&host};
  ScriptedInteraction ui;
  CadConnection cad;
  // ASSERT in SetUp stops the test before any drawing call if connecting fails; the lambda is how
  // the connection reaches the application.
  void SetUp() override { ASSERT_TRUE(cad.ConnectCad(ui, [this] { return &app; })); }
  Drawing& drawing() { return app.ActiveDocument()->drawing(); }
  // Copies a polyline's flat x,y list out of the drawing so it can be compared with EXPECT_EQ
  // against literal vectors.
  std::vector<double> vertices(const Entity& e) {
    const PolylineData p = drawing().polyline(e.id());
    return {p.vertices.begin(), p.vertices.end()};
  }
};

}  // namespace

TEST_F(PrimitiveTest, EachPrimitiveBecomesTheLastDot) {
  const CadPoint c{10, 20, 0};
  const Entity circle = DrawCircleDot(cad, c, 0.25f);
  // Each helper replaces the last dot, so after the five calls the drawing holds exactly five
  // entities.
  EXPECT_EQ(cad.lastDot(), circle);
  // The radius arrives as a float, and 0.25 is exact in float, so the stored double compares
  // equal.
  EXPECT_EQ(circle.Radius(), 0.25);
  EXPECT_EQ(circle.Center(), c);
  const Entity ellipse = DrawEllipseDot(cad, c, 1, 0.5f);
  EXPECT_EQ(cad.lastDot(), ellipse);
  const Entity rect = DrawRectangleDot(cad, c, 1, 0.5f);
  EXPECT_EQ(cad.lastDot(), rect);
  const Entity bar = DrawBarDot(cad, c, 1, 0.1f);
  EXPECT_EQ(cad.lastDot(), bar);
  const Entity polygon = DrawPolygonDot(cad, c, 1, 6, 0);
  EXPECT_EQ(cad.lastDot(), polygon);
  EXPECT_EQ(drawing().count(), 5u);
}

TEST_F(PrimitiveTest, EllipseTakesTheLongerSideAsMajorAxis) {
  struct Case { float a, b; double mx, my, ratio; };
  // Each case gives the two lengths, then the expected major axis vector and ratio. For 2 by 1 the
  // half axis is 2/2 = 1 along X and the ratio is 1/2 = 0.5. For 1 by 4 it is 4/2 = 2 along Y and
  // the ratio is 1/4 = 0.25. The equal case's expected axis is computed from the float 0.3f, so it
  // carries the float's rounding.
  const Case cases[] = {
      {2, 1, 1, 0, 0.5},
      {1, 4, 0, 2, 0.25},
      {0.3f, 0.3f, 0.3f / 2.0, 0, 1},  // equal lengths: along X, ratio 1
  };
  for (const Case& c : cases) {
    const Entity e = DrawEllipseDot(cad, {1, 1, 0}, c.a, c.b);
    const EllipseData d = drawing().ellipse(e.id());
    EXPECT_EQ(d.majorX, c.mx) << c.a << " " << c.b;
    EXPECT_EQ(d.majorY, c.my);
    EXPECT_EQ(d.ratio, c.ratio);
  }
  // A dot of no size has no axis to draw.
  EXPECT_TRUE(DrawEllipseDot(cad, {0, 0, 0}, 0, 0).isNull());
}

TEST_F(PrimitiveTest, RectangleIsClosedAroundTheCentreInItsVertexOrder) {
  const Entity r = DrawRectangleDot(cad, {10, 20, 0}, 2, 1);
  // The half sizes are 1 and 0.5, so the corners are (10±1, 20±0.5), listed from the upper right
  // going counter-clockwise.
  EXPECT_EQ(vertices(r), (std::vector<double>{11, 20.5, 9, 20.5, 9, 19.5, 11, 19.5}));
  EXPECT_TRUE(drawing().polyline(r.id()).closed);
}

TEST_F(PrimitiveTest, BarRisesAt45DegreesWithItsWidth) {
  const Entity b = DrawBarDot(cad, {10, 20, 0}, 2, 0.5f);
  const PolylineData p = drawing().polyline(b.id());
  EXPECT_FALSE(p.closed);
  EXPECT_EQ(p.constantWidth, 0.5);
  // The angle is given as this literal and the ends are compared exactly, so the expected ends are
  // built from the same constant, with half the length, 2/2 = 1, on each side of the centre.
  const double c = std::cos(0.785398163375), s = std::sin(0.785398163375);
  EXPECT_EQ(vertices(b), (std::vector<double>{10 - c * 2 / 2, 20 - s * 2 / 2, 10 + c * 2 / 2, 20 + s * 2 / 2}));

  // Width 0: a plain 45-degree segment of the full length.
  const Entity thin = DrawBarDot(cad, {0, 0, 0}, 3, 0);
  const std::vector<double> v = vertices(thin);
  EXPECT_EQ(drawing().polyline(thin.id()).constantWidth, 0);
  // Both ends lie half the length from the centre at 45 degrees. Their distance is therefore the
  // full 3, x equals y at each end, and the two ends mirror each other through the origin.
  EXPECT_NEAR(std::hypot(v[2] - v[0], v[3] - v[1]), 3, 1e-12);
  EXPECT_NEAR(v[2], v[3], 1e-9);
  EXPECT_NEAR(v[0], -v[2], 1e-15);
}

TEST_F(PrimitiveTest, PolygonVerticesFollowTheWrittenConstants) {
  const Entity hex = DrawPolygonDot(cad, {1, 2, 0}, 3, 6, 30);
  const std::vector<double> v = vertices(hex);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_TRUE(drawing().polyline(hex.id()).closed);
  for (int k = 1; k <= 6; ++k) {
    // Vertex k sits at the start angle in radians plus k-1 sixths of a full turn, using truncated
    // pi literals. The radius is 3/2 = 1.5, so the size acts as a diameter.
    const double a = 30.0 * 3.1415926535 / 180 + (k - 1) * 6.283185307 / 6;
    EXPECT_EQ(v[2 * (k - 1)], 1 + 1.5 * std::cos(a));
    EXPECT_EQ(v[2 * (k - 1) + 1], 2 + 1.5 * std::sin(a));
  }
}

TEST_F(PrimitiveTest, PolygonAtAngleZeroStartsOnPlusXAndFourSidesAt45IsASquare) {
  const std::vector<double> tri = vertices(DrawPolygonDot(cad, {5, 5, 0}, 2, 3, 0));
  // At angle 0 the first vertex is the centre moved by the radius along +X: 5 + 2/2 = 6, with y
  // unchanged at 5.
  EXPECT_EQ(tri[0], 6);
  EXPECT_EQ(tri[1], 5);

  const double diag = 2;
  const std::vector<double> sq = vertices(DrawPolygonDot(cad, {0, 0, 0}, float(diag), 4, 45));
  ASSERT_EQ(sq.size(), 8u);
  // Size 2 gives radius 1. Turned 45 degrees, the corners sit at ±1/√2 ≈ ±0.707 on each axis, and
  // each side is 2·0.707 = √2.
  const double half = diag / std::sqrt(2.0) / 2;
  const double expected[] = {half, half, -half, half, -half, -half, half, -half};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(sq[i], expected[i], 1e-9) << i;
  EXPECT_NEAR(std::hypot(sq[2] - sq[0], sq[3] - sq[1]), diag / std::sqrt(2.0), 1e-9);
}

TEST_F(PrimitiveTest, PolygonWithTooFewSides) {
  // Two sides: the closed segment through the centre the formula describes.
  const Entity two = DrawPolygonDot(cad, {0, 0, 0}, 2, 2, 0);
  ASSERT_FALSE(two.isNull());
  const std::vector<double> v = vertices(two);
  ASSERT_EQ(v.size(), 4u);
  // The angles 0 and π give (1,0) and (-1, about 0); the second point is only near -1 because pi
  // is truncated.
  EXPECT_EQ(v[0], 1);
  EXPECT_NEAR(v[2], -1, 1e-9);
  // One side or none: no outline; nothing is drawn and the last dot is empty.
  const std::size_t before = drawing().count();
  // Sides 1, 0 and -3 each give a null entity and an empty last dot, and they add nothing, so the
  // earlier count still holds.
  for (int sides : {1, 0, -3}) {
    EXPECT_TRUE(DrawPolygonDot(cad, {0, 0, 0}, 2, sides, 0).isNull()) << sides;
    EXPECT_TRUE(cad.lastDot().isNull());
  }
  EXPECT_EQ(drawing().count(), before);
}

TEST(PrimitivesUnconnected, DrawNothingAndKeepNothing) {
  // Without ConnectCad, each helper returns a null entity and no last dot is kept.
  CadConnection cad;
  EXPECT_TRUE(DrawCircleDot(cad, {0, 0, 0}, 1).isNull());
  EXPECT_TRUE(DrawPolygonDot(cad, {0, 0, 0}, 1, 5, 0).isNull());
  EXPECT_TRUE(DrawBarDot(cad, {0, 0, 0}, 1, 1).isNull());
  EXPECT_TRUE(cad.lastDot().isNull());
}
