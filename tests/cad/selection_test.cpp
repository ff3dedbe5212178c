// Crossing-polygon selection judged on each entity's real outline.
#include <gtest/gtest.h>

#include <cmath>

#include "cad/automation.h"
#include "cad/drawing.h"

using namespace parvel::cad;

namespace {

// The 10 by 10 crossing polygon as x, y pairs.
const std::vector<double> kSquare{0, 0, 10, 0, 10, 10, 0, 10};

// A named entity, the lambda that adds it and returns its id, and whether crossing selection by
// kSquare must pick it.
struct Case {
  const char* what;
  std::function<std::uint32_t(Drawing&)> add;
  bool selected;
};

// Adds a two-vertex polyline with a constant width, open unless closed is set.
std::uint32_t bar(Drawing& d, double x1, double y1, double x2, double y2, double width, bool closed = false) {
  const double v[] = {x1, y1, x2, y2};
  return d.addPolyline(v, 0, closed, width);
}

}  // namespace

// Crossing means the entity's outline, or a wide polyline's band, meets the square. A circle or
// closed outline that merely encloses the square is not picked, and an overlapping bounding box
// alone is not enough. For example, the circle at (12, 12) of radius 2.5 lies about 2.83 from the
// corner (10, 10), while its box still overlaps. The bar at x = 10.5 reaches in only when half its
// width exceeds 0.5, so width 1.2 reaches 9.9 and width 0.8 stops at 10.1.
TEST(CrossingSelection, JudgesEachOutlineNotItsBoundingBox) {
  const Case cases[] = {
      {"circle wholly inside", [](Drawing& d) { return d.addCircle(5, 5, 0, 1); }, true},
      {"circle whose edge pokes in", [](Drawing& d) { return d.addCircle(12, 5, 0, 2.5); }, true},
      {"circle touching the edge", [](Drawing& d) { return d.addCircle(12, 5, 0, 2); }, true},
      {"circle off the corner, box overlapping", [](Drawing& d) { return d.addCircle(12, 12, 0, 2.5); }, false},
      {"circle around the whole polygon", [](Drawing& d) { return d.addCircle(5, 5, 0, 20); }, false},
      {"circle far away", [](Drawing& d) { return d.addCircle(30, 30, 0, 1); }, false},
      {"ellipse reaching in along its major axis",
       [](Drawing& d) { return d.addEllipse({13, 5, 0, 3.5, 0, 0.2}); }, true},
      {"slanted ellipse off the corner, box overlapping",
       [](Drawing& d) { return d.addEllipse({12.2, 12.2, 0, 3, -3, 0.1}); }, false},
      {"slanted ellipse across the corner",
       [](Drawing& d) { return d.addEllipse({11.5, 11.5, 0, -2, -2, 0.1}); }, true},
      {"arc quadrant facing the square", [](Drawing& d) { return d.addArc({12, 12, 0, 2.9, M_PI, 1.5 * M_PI}); }, true},
      {"arc quadrant facing away", [](Drawing& d) { return d.addArc({12, 12, 0, 2.9, 0, M_PI / 2}); }, false},
      {"line through with both ends outside", [](Drawing& d) { return d.addLine({-5, 5, 0, 15, 6, 0}); }, true},
      {"line passing by the corner", [](Drawing& d) { return d.addLine({9, 12, 0, 12, 9.5, 0}); }, false},
      {"wide bar whose band reaches in", [](Drawing& d) { return bar(d, 10.5, 2, 10.5, 8, 1.2); }, true},
      {"narrower bar that stays out", [](Drawing& d) { return bar(d, 10.5, 2, 10.5, 8, 0.8); }, false},
      {"wide band holding the whole polygon", [](Drawing& d) { return bar(d, -20, 30, 30, 30, 70); }, true},
      {"closed outline around the polygon",
       [](Drawing& d) {
         const double v[] = {-1, -1, 11, -1, 11, 11, -1, 11};
         return d.addPolyline(v, 0, true, 0);
       },
       false},
      {"open outline whose missing side would cross",
       [](Drawing& d) {
         // Left open, the side back from (5, 11) to (-1, 5) is absent; closed, that side runs
         // along y = x + 6 through the square's upper left.
         const double v[] = {-1, 5, -1, -1, 11, -1, 11, 11, 5, 11};
         return d.addPolyline(v, 0, false, 0);
       },
       false},
      {"the same outline closed crosses", [](Drawing& d) {
         const double v[] = {-1, 5, -1, -1, 11, -1, 11, 11, 5, 11};
         return d.addPolyline(v, 0, true, 0);
       },
       true},
  };
  // Each case gets its own drawing, so the added entity is the only candidate and must come first
  // in the result.
  for (const Case& c : cases) {
    Drawing d;
    const std::uint32_t id = c.add(d);
    const std::vector<std::uint32_t> got = d.selectCrossingPolygon(kSquare);
    EXPECT_EQ(!got.empty() && got.front() == id, c.selected) << c.what;
  }
}

TEST(CrossingSelection, FollowsAConcavePolygonAndKeepsDrawingOrder) {
  // An L shape: the notch at the top right is outside.
  const std::vector<double> ell{0, 0, 10, 0, 10, 4, 4, 4, 4, 10, 0, 10};
  Drawing d;
  d.addCircle(7, 7, 0, 1);    // in the notch
  d.addCircle(2, 8, 0, 0.5);  // in the upright
  d.addCircle(8, 2, 0, 0.5);  // in the foot
  d.addCircle(7, 4.5, 0, 1);  // notch, but reaching the foot
  // The circle at (7, 7) lies wholly in the notch (x and y from 4 to 10), so id 0 is left out. The
  // circle at (7, 4.5) dips to y 3.5 into the foot, and ids come back in the order they were
  // added.
  EXPECT_EQ(d.selectCrossingPolygon(ell), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(CrossingSelection, SelectionSetTakesPointsAndAddsOnlyNewEntities) {
  Application app;
  Document* doc = app.documents()->Add();
  ModelSpace* ms = doc->modelSpace();
  const Entity a = ms->AddCircle({1, 1, 0}, 0.5);
  const Entity b = ms->AddCircle({20, 20, 0}, 0.5);
  const Entity c = ms->AddCircle({3, 3, 0}, 0.5);
  SelectionSet* set = doc->ActiveSelectionSet();
  // Vertices come as x, y, z per point.
  const std::vector<double> lower{0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
  // Mode 7 selects by crossing polygon; the mode 6 call below picks nothing.
  set->SelectByPolygon(7, lower);
  ASSERT_EQ(set->Count(), 2);
  EXPECT_EQ(set->Item(0), a);
  EXPECT_EQ(set->Item(1), c);

  const std::vector<double> all{-5, -5, 0, 30, -5, 0, 30, 30, 0, -5, 30, 0};
  // A second selection appends only b; a and c are already in the set, so the count goes to 3
  // rather than 5.
  set->SelectByPolygon(7, all);
  ASSERT_EQ(set->Count(), 3);
  EXPECT_EQ(set->Item(2), b);

  set->Clear();
  EXPECT_EQ(set->Count(), 0);
  set->SelectByPolygon(6, all);  // only the crossing polygon is offered
  EXPECT_EQ(set->Count(), 0);
  // A vertex that is not a number makes no polygon.
  const std::vector<double> broken{NAN, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
  set->SelectByPolygon(7, broken);
  EXPECT_EQ(set->Count(), 0);
}
