#include "layout/linear/linear_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "headless_cad.h"
#include "layout/linear/dot_columns.h"

using namespace parvel;
using parvel::testing::HeadlessCad;

namespace {

// The default window's field: circles 0.05 to 0.12, one-sided, staggered.
LinearFieldInput defaultField() {
  LinearFieldInput in;
  in.a = in.b = 0.05f;
  in.c = in.d = 0.12f;
  in.e = 0.18f; in.f = 0.14f;
  in.g = 0.22f; in.h = 0.15f;
  in.lengthX = 10; in.lengthY = 8;
  in.shape = 0; in.sides = 5; in.angle = 45;
  return in;
}

std::vector<double> sortedYs(const std::vector<cad::CadPoint>& dots) {
  std::vector<double> out;
  for (const auto& p : dots) out.push_back(p.y);
  std::sort(out.begin(), out.end());
  return out;
}

// True when v lies strictly between two neighbouring values of the sorted list.
bool between(double v, const std::vector<double>& sorted) {
  auto above = std::upper_bound(sorted.begin(), sorted.end(), v);
  return above != sorted.begin() && above != sorted.end() && *(above - 1) < v - 1e-9 &&
         *above > v + 1e-9;
}

long long dotsOf(const LinearFieldPlan& plan) {
  long long dots = 0;
  for (const LinearColumn& c : plan.columns) dots += std::max(c.rows, 0LL);
  return dots;
}

TEST(LinearGenerator, DefaultFieldHasTheExpectedColumnsAndRows) {
  const LinearFieldPlan plan = planLinearField(defaultField());
  ASSERT_EQ(plan.columnCount, 63);
  ASSERT_EQ(plan.columns.size(), 63u);
  EXPECT_EQ(plan.columns[0].x, 0.0f);
  EXPECT_NEAR(plan.columns[1].x, 0.18, 1e-6);
  EXPECT_NEAR(plan.columns[62].x, 9.92, 1e-4);
  EXPECT_NEAR(plan.columns[62].x - plan.columns[61].x, 0.14, 1e-5);  // last gap: the final pitch
  EXPECT_EQ(plan.columns[0].rows, 37);
  EXPECT_EQ(plan.columns[1].rows, 36);
  EXPECT_EQ(plan.columns[62].rows, 53);
  EXPECT_NEAR(plan.columns[62].ra, 0.06, 1e-7);
  EXPECT_NEAR(plan.columns[62].pitch, 0.15, 1e-7);

  HeadlessCad fx;
  std::mt19937 random(1);
  EXPECT_EQ(drawLinearField(fx.cad, defaultField(), {100, 50, 0}, random), QString());
  EXPECT_EQ(fx.drawing().count(), std::size_t(dotsOf(plan)));
  const auto columns = fx.columns();
  ASSERT_EQ(columns.size(), 63u);
  const auto& first = columns.begin()->second;
  EXPECT_DOUBLE_EQ(first.front().x, 100);
  const std::vector<double> firstYs = sortedYs(first);
  ASSERT_EQ(firstYs.size(), 37u);
  EXPECT_NEAR(firstYs[18], 50, 1e-9);  // one dot on the start line
  EXPECT_NEAR(firstYs.front(), 50 - 18 * double(0.22f), 1e-9);
  EXPECT_EQ(fx.drawing().circle(0).radius, double(0.025f));
  EXPECT_NEAR(std::prev(columns.end())->first / 1e6, 109.92, 1e-4);
}

// The count search as the plain loop it replaces: every trial L summed from
// scratch in a 32-bit float.
int columnCountByTrial(float e, float f, float meanSize, float lengthX) {
  for (long long L = 0;; ++L) {
    float sum = 0;
    const long long divisor = (L == 2 ? 3 : L) - 2;
    for (long long i = 2; i <= L; ++i)
      sum = float(double(sum) + (double(e) + double(i - (i == 2 ? 2 : 1)) * (double(f) - e) / double(divisor)));
    if (isAbove(double(sum) + meanSize, lengthX)) return int(L - 1);
  }
}

TEST(LinearGenerator, ColumnCountSearch) {
  struct Case { float e, f, meanSize, lengthX; int columns; };
  const Case cases[] = {
      {0.18f, 0.14f, 0.085f, 10, 63},     // the default field
      {1, 1, 0.1f, 5.5f, 6},              // constant pitch: E(L) = (L - 1) e
      {1, 2, 0.1f, 1.5f, 2},              // two columns, one gap
      {1, 1, 0.1f, 0.5f, 1},              // one column
      {1, 1, 0.6f, 0.5f, -1},             // one dot is longer than the zone
      {1, 1, 0.5f, 0.5f, 1},              // equal within the tolerance
  };
  for (const Case& c : cases) {
    QString why;
    EXPECT_EQ(linearColumnCount(c.e, c.f, c.meanSize, c.lengthX, &why), c.columns)
        << c.e << " " << c.f << " " << c.meanSize << " " << c.lengthX;
    EXPECT_TRUE(why.isEmpty());
  }
  // Long zones, where the float sum drifts from the closed form: the quick
  // search must find what trying every count finds.
  const Case drifting[] = {{0.18f, 0.14f, 0.085f, 600, 0}, {0.18f, 0.14f, 0.085f, 300, 0},
                           {0.1f, 0.3f, 0.2f, 1234.5f, 0}, {0.05f, 0.05f, 0.03f, 277.7f, 0},
                           {0.3f, 0.01f, 0.1f, 999.9f, 0}};
  for (const Case& c : drifting)
    EXPECT_EQ(linearColumnCount(c.e, c.f, c.meanSize, c.lengthX, nullptr),
              columnCountByTrial(c.e, c.f, c.meanSize, c.lengthX))
        << c.lengthX;
}

TEST(LinearGenerator, PitchesThatCanNeverFillTheZoneAreRefused) {
  QString why;
  EXPECT_EQ(linearColumnCount(0, 0, 0.05f, 10, &why), 0);
  EXPECT_TRUE(why.contains("X轴")) << why.toStdString();
  why.clear();
  EXPECT_EQ(linearColumnCount(1e-6f, 1e-6f, 0.05f, 1000, &why), 0);  // far too many columns
  EXPECT_FALSE(why.isEmpty());
  // Pitches whose mean is zero never fill the zone: the search ends with the
  // reason instead of summing ever longer trials until the column limit.
  why.clear();
  EXPECT_EQ(linearColumnCount(-1, 1, 0.085f, 10, &why), 0);
  EXPECT_TRUE(why.contains("之和")) << why.toStdString();
  // A mean just above zero fills it at last, where the exact sum says.
  const double e = -1, f = double(1.0001f);
  const int N = linearColumnCount(-1, 1.0001f, 0.085f, 10, nullptr);
  auto closedFormReaches = [&](double L) { return isAbove(L * (e + f) / 2 + (f - 3 * e) / 2 + double(0.085f), 10); };
  EXPECT_GT(N, 100000);
  EXPECT_TRUE(closedFormReaches(N + 1));
  EXPECT_FALSE(closedFormReaches(N));

  LinearFieldInput in = defaultField();
  in.g = in.h = 1e-7f;  // rows beyond any real plate
  EXPECT_FALSE(planLinearField(in).whyEmpty.isEmpty());
}

TEST(LinearGenerator, TwoColumnsAreOnePitchApart) {
  LinearFieldInput in = defaultField();
  in.e = 1; in.f = 2;
  in.lengthX = 1.5f;
  const LinearFieldPlan plan = planLinearField(in);
  ASSERT_EQ(plan.columnCount, 2);
  EXPECT_EQ(plan.columns[1].x, 1.0f);
}

TEST(LinearGenerator, ColumnRowsAroundTheStartLine) {
  struct Case { double halfHeight, halfSize; float pitch; bool staggered; long long rows; double lowest; };
  const Case cases[] = {
      {4.01, 0.025, 0.22f, false, 37, -18 * double(0.22f)},
      {1.0, 0.0, 0.5f, true, 4, -1.5 * double(0.5f)},
      {0.1, 0.0, 0.22f, false, 1, 0},    // H - rb within one pitch: a single dot on the line
      {0.0, 0.1, 0.22f, false, 1, 0},    // also when H - rb is just below zero
      {0.0, 1.0, 0.22f, false, -7, 0},   // a dot larger than the zone: no row
      {0.0, 1.0, 0.22f, true, -8, 0},
      {4.0, 0.0, 0.0f, false, 0, 0},     // no Y pitch: no rows rather than endless ones
      {4.0, 0.0, -0.2f, false, 0, 0},
  };
  for (const Case& c : cases) {
    const ColumnRows r = columnRows(c.halfHeight, c.halfSize, c.pitch, c.staggered);
    EXPECT_EQ(r.rows, c.rows) << c.halfHeight << " " << c.halfSize << " " << c.pitch;
    if (c.rows >= 1) EXPECT_NEAR(r.lowestOffset, c.lowest, 1e-12);
  }
}

TEST(LinearGenerator, StaggeredColumnsSitBetweenTheirNeighbours) {
  HeadlessCad fx;
  std::mt19937 random(1);
  drawLinearField(fx.cad, defaultField(), {0, 0, 0}, random);
  const auto byX = fx.columns();
  std::vector<std::vector<cad::CadPoint>> columns;
  for (const auto& [x, dots] : byX) columns.push_back(dots);
  ASSERT_EQ(columns.size(), 63u);
  // Column 2 lies wholly between columns 1 and 3.
  for (double y : sortedYs(columns[1])) {
    EXPECT_TRUE(between(y, sortedYs(columns[0]))) << y;
    EXPECT_TRUE(between(y, sortedYs(columns[2]))) << y;
  }
  // Every staggered column has an even row count and never shares a row with
  // a neighbour: within their span its dots sit between theirs.
  for (std::size_t i = 1; i + 1 < columns.size(); i += 2) {  // columns 2, 4, ...
    SCOPED_TRACE(i + 1);
    const auto left = sortedYs(columns[i - 1]), middle = sortedYs(columns[i]),
               right = sortedYs(columns[i + 1]);
    EXPECT_EQ(middle.size() % 2, 0u);
    EXPECT_EQ(left.size() % 2, 1u);
    for (double y : middle) {
      if (y > left.front() && y < left.back()) EXPECT_TRUE(between(y, left)) << y;
      if (y > right.front() && y < right.back()) EXPECT_TRUE(between(y, right)) << y;
    }
  }
}

TEST(LinearGenerator, VerticalArrangementDrawsPlainColumnsOnTheStartLine) {
  LinearFieldInput in = defaultField();
  in.staggered = false;
  HeadlessCad fx;
  std::mt19937 random(1);
  drawLinearField(fx.cad, in, {0, 3, 0}, random);
  for (const auto& [x, dots] : fx.columns()) {
    EXPECT_EQ(dots.size() % 2, 1u);
    const auto ys = sortedYs(dots);
    EXPECT_NEAR(ys[ys.size() / 2], 3, 1e-9);
  }
}

TEST(LinearGenerator, TwoSidedFieldIsSymmetricAboutTheLastColumn) {
  for (bool staggered : {true, false}) {
    SCOPED_TRACE(staggered);
    LinearFieldInput in = defaultField();
    in.twoSided = true;
    in.staggered = staggered;
    in.lengthX = 5;  // half of the entered 10
    const LinearFieldPlan plan = planLinearField(in);
    const int N = plan.columnCount;
    HeadlessCad fx;
    std::mt19937 random(1);
    drawLinearField(fx.cad, in, {10, 20, 0}, random);
    const auto columns = fx.columns();
    ASSERT_EQ(columns.size(), std::size_t(2 * N - 1));
    const double axis = 10 + double(plan.columns.back().x);
    std::vector<std::vector<cad::CadPoint>> ordered;
    for (const auto& [x, dots] : columns) ordered.push_back(dots);
    EXPECT_NEAR(ordered[std::size_t(N - 1)].front().x, axis, 1e-9);
    EXPECT_EQ(ordered[std::size_t(N - 1)].size(), std::size_t(plan.columns.back().rows));  // once
    for (int k = 0; k < N - 1; ++k) {
      const auto& near = ordered[std::size_t(k)];
      const auto& far = ordered[ordered.size() - 1 - std::size_t(k)];
      ASSERT_EQ(near.size(), far.size());
      EXPECT_NEAR(far.front().x, 2 * axis - near.front().x, 1e-9);
      EXPECT_EQ(sortedYs(near), sortedYs(far));
    }
  }
}

TEST(LinearGenerator, ShapesAreDrawnWithTheirPrimitives) {
  struct Case { int shape; cad::EntityType type; };
  const Case cases[] = {{0, cad::EntityType::Circle}, {1, cad::EntityType::Ellipse},
                        {2, cad::EntityType::Polyline}, {3, cad::EntityType::Polyline}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    LinearFieldInput in = defaultField();
    in.shape = c.shape;
    in.a = 0.05f; in.b = 0.04f;
    HeadlessCad fx;
    std::mt19937 random(1);
    drawLinearField(fx.cad, in, {0, 0, 0}, random);
    ASSERT_GT(fx.drawing().count(), 0u);
    EXPECT_EQ(fx.drawing().type(0), c.type);
    if (c.shape == 2) {  // a 45-degree bar 0.05 long and 0.04 wide
      const auto bar = fx.drawing().polyline(0);
      ASSERT_EQ(bar.vertices.size(), 4u);
      EXPECT_NEAR(bar.vertices[2] - bar.vertices[0], bar.vertices[3] - bar.vertices[1], 1e-9);
      EXPECT_NEAR(std::hypot(bar.vertices[2] - bar.vertices[0], bar.vertices[3] - bar.vertices[1]), 0.05, 1e-7);
      EXPECT_NEAR(bar.constantWidth, 0.04, 1e-7);
    }
    if (c.shape == 3) EXPECT_EQ(fx.drawing().polyline(0).vertices.size(), 10u);  // five sides
  }
  LinearFieldInput none = defaultField();
  none.shape = 4;
  EXPECT_FALSE(planLinearField(none).whyEmpty.isEmpty());
}

TEST(LinearGenerator, PolygonSideCountsThatCannotBeDrawnAreRefused) {
  struct Case { float entry; const char* why; };  // why: "" when the field is drawn
  const Case cases[] = {
      {5.9f, ""}, {2, ""},  // two sides: the closed segment through the centre
      {1, "边数"}, {0, "边数"}, {-3, "边数"}, {-5e9f, "边数"},
      {1e8f, "顶点"}, {5e9f, "顶点"},  // beyond int range: held, not wrapped round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    LinearFieldInput in = defaultField();
    in.shape = 3;
    in.sides = polygonSides(c.entry);
    HeadlessCad fx;
    std::mt19937 random(1);
    const QString why = drawLinearField(fx.cad, in, {0, 0, 0}, random);
    EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
    EXPECT_EQ(why.isEmpty(), fx.drawing().count() > 0);
    if (why.isEmpty()) EXPECT_EQ(fx.drawing().polyline(0).vertices.size(), std::size_t(2 * int(c.entry)));
  }
}

TEST(LinearGenerator, ColumnsWhoseRowsComeOutBelowOneDrawNothing) {
  LinearFieldInput in = defaultField();
  in.c = in.d = 2.0f;  // the far dots grow taller than the zone
  in.lengthY = 0.5f;
  const LinearFieldPlan plan = planLinearField(in);
  ASSERT_TRUE(plan.whyEmpty.isEmpty());
  EXPECT_GE(plan.columns.front().rows, 1);
  EXPECT_LT(plan.columns.back().rows, 1);
  HeadlessCad fx;
  std::mt19937 random(1);
  drawLinearField(fx.cad, in, {0, 0, 0}, random);
  EXPECT_EQ(fx.drawing().count(), std::size_t(dotsOf(plan)));
  std::size_t drawnColumns = 0;
  for (const LinearColumn& c : plan.columns) drawnColumns += c.rows >= 1;
  EXPECT_EQ(fx.columns().size(), drawnColumns);
}

// Checks every dot of a random field lies within its bounds of a nominal
// place (near side, or mirrored beyond the axis), in steps of 0.001.
// Returns how many dots sit about a mirrored place.
std::size_t checkRandomOffsets(HeadlessCad& fx, const LinearFieldPlan& plan,
                               const cad::CadPoint& start, bool twoSided) {
  struct Place { double x; std::size_t column; bool far; };
  const double axis = start.x + double(plan.axisOffset);
  std::vector<Place> places;
  for (std::size_t i = 0; i < plan.columns.size(); ++i) {
    const double x = start.x + double(plan.columns[i].x);
    places.push_back({x, i, false});
    if (twoSided && i + 1 < plan.columns.size()) places.push_back({2 * axis - x, i, true});
  }
  std::size_t far = 0;
  for (std::uint32_t id = 0; id < fx.drawing().count(); ++id) {
    const cad::CadPoint c = fx.centre(id);
    const Place* best = nullptr;
    for (const Place& p : places)
      if (!best || std::fabs(c.x - p.x) < std::fabs(c.x - best->x)) best = &p;
    const LinearColumn& col = plan.columns[best->column];
    const double dx = c.x - best->x;
    const double xBound = std::trunc((double(col.gap) - 2 * double(col.ra)) * 500) / 1000;
    EXPECT_LE(std::fabs(dx), std::max(xBound, 0.0) + 1e-9) << "dot " << id;
    EXPECT_NEAR(dx * 1000, std::round(dx * 1000), 1e-6);
    const double row = std::round((c.y - start.y - col.lowestOffset) / double(col.pitch));
    EXPECT_GE(row, 0);
    EXPECT_LT(row, double(col.rows));
    const double dy = c.y - (start.y + col.lowestOffset + row * double(col.pitch));
    const double yBound = std::trunc((double(col.pitch) - 2 * double(col.rb)) * 500) / 1000;
    EXPECT_LE(std::fabs(dy), std::max(yBound, 0.0) + 1e-9) << "dot " << id;
    EXPECT_NEAR(dy * 1000, std::round(dy * 1000), 1e-6);
    far += best->far;
  }
  return far;
}

TEST(LinearGenerator, RandomOffsetsStayWithinHalfTheFreeGap) {
  LinearFieldInput in = defaultField();
  in.random = true;
  in.a = in.b = 0.02f;  // room to move
  in.c = in.d = 0.05f;
  const LinearFieldPlan plan = planLinearField(in);
  HeadlessCad fx;
  std::mt19937 random(7);
  const cad::CadPoint start{3, 4, 0};
  drawLinearField(fx.cad, in, start, random);
  EXPECT_EQ(fx.drawing().count(), std::size_t(dotsOf(plan)));
  EXPECT_EQ(checkRandomOffsets(fx, plan, start, false), 0u);

  // The same seed draws the same field; another seed moves the dots.
  auto centres = [&](unsigned seed) {
    HeadlessCad run;
    std::mt19937 r(seed);
    drawLinearField(run.cad, in, start, r);
    std::vector<double> out;
    for (std::uint32_t id = 0; id < run.drawing().count(); ++id) {
      out.push_back(run.centre(id).x);
      out.push_back(run.centre(id).y);
    }
    return out;
  };
  EXPECT_EQ(centres(7), centres(7));
  EXPECT_NE(centres(7), centres(8));
}

TEST(LinearGenerator, TwoSidedRandomFieldFillsTheWholeZone) {
  LinearFieldInput in = defaultField();
  in.random = true;
  in.twoSided = true;
  in.lengthX = 5;
  in.a = in.b = 0.02f;
  in.c = in.d = 0.05f;
  const LinearFieldPlan plan = planLinearField(in);
  const long long nearDots = dotsOf(plan);
  HeadlessCad fx;
  std::mt19937 random(3);
  const cad::CadPoint start{0, 0, 0};
  drawLinearField(fx.cad, in, start, random);
  ASSERT_EQ(fx.drawing().count(), std::size_t(2 * nearDots - plan.columns.back().rows));
  // Every column but the axis column has its mirror, each dot moved on its own.
  EXPECT_EQ(checkRandomOffsets(fx, plan, start, true),
            std::size_t(nearDots - plan.columns.back().rows));
}

TEST(LinearGenerator, MirroredBarsFallToTheRightBeyondTheAxis) {
  for (bool randomMode : {false, true}) {
    SCOPED_TRACE(randomMode);
    LinearFieldInput in = defaultField();
    in.shape = 2;
    in.twoSided = true;
    in.random = randomMode;
    in.lengthX = 2;
    const LinearFieldPlan plan = planLinearField(in);
    HeadlessCad fx;
    std::mt19937 random(5);
    drawLinearField(fx.cad, in, {0, 0, 0}, random);
    const double axis = double(plan.axisOffset);
    int rising = 0, falling = 0;
    for (std::uint32_t id = 0; id < fx.drawing().count(); ++id) {
      const auto bar = fx.drawing().polyline(id);
      const double slope = (bar.vertices[3] - bar.vertices[1]) / (bar.vertices[2] - bar.vertices[0]);
      const double x = fx.centre(id).x;
      if (x > axis + 0.01) {
        EXPECT_NEAR(slope, -1, 1e-9);
        ++falling;
      } else {
        EXPECT_NEAR(slope, 1, 1e-9);
        ++rising;
      }
    }
    EXPECT_GT(falling, 0);
    EXPECT_GT(rising, falling);  // the axis column is drawn once, rising
  }
}

}  // namespace

namespace {

TEST(LinearGenerator, MirroredRandomPolygonsAreReflectedNotCopied) {
  LinearFieldInput in = defaultField();
  in.shape = 3;
  in.sides = 5;
  in.angle = 10;
  in.a = in.b = 0.06f;
  in.c = in.d = 0.06f;
  in.twoSided = true;
  in.random = true;
  in.lengthX = 1;
  HeadlessCad fx;
  std::mt19937 random(9);
  drawLinearField(fx.cad, in, {0, 0, 0}, random);
  const double axis = double(planLinearField(in).axisOffset);
  // Vertex offsets from the centre, as a sorted set.
  auto shapeOf = [&](std::uint32_t id, bool mirror) {
    const auto poly = fx.drawing().polyline(id);
    const cad::CadPoint c = fx.centre(id);
    std::vector<std::pair<long long, long long>> out;
    for (std::size_t i = 0; i + 1 < poly.vertices.size(); i += 2)
      out.emplace_back(std::llround((mirror ? c.x - poly.vertices[i] : poly.vertices[i] - c.x) * 1e8),
                       std::llround((poly.vertices[i + 1] - c.y) * 1e8));
    std::sort(out.begin(), out.end());
    return out;
  };
  std::uint32_t nearId = 0, farId = 0;
  bool haveFar = false;
  for (std::uint32_t id = 0; id < fx.drawing().count(); ++id)
    if (fx.centre(id).x > axis + 0.1) { farId = id; haveFar = true; break; }
  ASSERT_TRUE(haveFar);
  EXPECT_EQ(shapeOf(nearId, false), shapeOf(farId, true));
  EXPECT_NE(shapeOf(nearId, false), shapeOf(farId, false));  // a pentagon is not its own mirror here
}

}  // namespace
