/*
 * Tests of ViewTransform and the functions that derive new views from it. The transform maps
 * drawing units, with y up, to screen pixels, with y down, about a centre at the middle of the
 * view; scale is pixels per unit. The tests check round trips and the visible rectangle. They
 * check that zoomedAbout keeps the point under the cursor fixed and clamps scale to kMinViewScale
 * and kMaxViewScale. They check that panned follows a pixel drag and that fittedTo frames extents
 * inside a margin, including zero-width and zero-height ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cad/drawing_renderer.h"

using namespace parvel::cad;

namespace {
ViewTransform view(double cx, double cy, double scale, int w = 800, int h = 600) {
  ViewTransform v;
  v.centerX = cx;
  v.centerY = cy;
  v.scale = scale;
  v.width = w;
  v.height = h;
  return v;
}
void expectNear(const QPointF& a, const QPointF& b, double tol, const char* what) {
  EXPECT_NEAR(a.x(), b.x(), tol) << what;
  EXPECT_NEAR(a.y(), b.y(), tol) << what;
}
}  // namespace

TEST(GuiViewTransform, MapsWithYUpAndRoundTrips) {
  const ViewTransform v = view(10, 20, 4);
  // The centre (10, 20) maps to the middle of 800 by 600. One unit right and up at scale 4 moves 4
  // px right and 4 px up, to (404, 296).
  expectNear(v.toScreen(10, 20), {400, 300}, 1e-12, "centre");
  expectNear(v.toScreen(11, 21), {404, 296}, 1e-12, "up and right");
  expectNear(v.toDrawing(v.toScreen(-3.25, 7.5)), {-3.25, 7.5}, 1e-12, "round trip");
  const QRectF r = v.visibleRect();
  // Half the visible width is 800 / 2 / 4 = 100 units and half the height is 600 / 2 / 4 = 75; top
  // is the lower drawing y.
  EXPECT_DOUBLE_EQ(r.left(), 10 - 100);
  EXPECT_DOUBLE_EQ(r.right(), 10 + 100);
  EXPECT_DOUBLE_EQ(r.top(), 20 - 75);
  EXPECT_DOUBLE_EQ(r.bottom(), 20 + 75);
}

TEST(GuiViewTransform, ZoomKeepsThePointUnderTheCursor) {
  const ViewTransform start = view(123.4, -56.7, 2.5);
  const struct {
    QPointF pixel;
    double factor;
  } cases[] = {{{0, 0}, 2}, {{799, 599}, 0.5}, {{400, 300}, 1.25}, {{17.5, 540.25}, 1 / 1.25}, {{650, 12}, 1e4}};
  for (const auto& c : cases) {
    const QPointF under = start.toDrawing(c.pixel);
    const ViewTransform z = zoomedAbout(start, c.pixel, c.factor);
    EXPECT_DOUBLE_EQ(z.scale, start.scale * c.factor);
    expectNear(z.toScreen(under.x(), under.y()), c.pixel, 1e-6, "cursor point");
  }
  // Repeated zooming in and out comes back to the same view.
  ViewTransform v = start;
  // Twenty zooms by 1.25 and twenty by 1 / 1.25 around one pixel must bring the centre back to
  // within 1e-9 units.
  for (int i = 0; i < 20; ++i) v = zoomedAbout(v, {200, 100}, 1.25);
  for (int i = 0; i < 20; ++i) v = zoomedAbout(v, {200, 100}, 1 / 1.25);
  EXPECT_NEAR(v.centerX, start.centerX, 1e-9);
  EXPECT_NEAR(v.centerY, start.centerY, 1e-9);
}

TEST(GuiViewTransform, ZoomStaysFiniteAtTheLimits) {
  ViewTransform v = view(0, 0, 1);
  // 200 steps by 10 would go far beyond any double-sized scale, so the scale must stop at exactly
  // kMaxViewScale, and 400 steps by 0.1 at exactly kMinViewScale.
  for (int i = 0; i < 200; ++i) v = zoomedAbout(v, {10, 10}, 10);
  EXPECT_EQ(v.scale, kMaxViewScale);
  for (int i = 0; i < 400; ++i) v = zoomedAbout(v, {10, 10}, 0.1);
  EXPECT_EQ(v.scale, kMinViewScale);
  EXPECT_TRUE(std::isfinite(v.centerX) && std::isfinite(v.centerY));
  // A factor of 0 leaves the view unchanged.
  const ViewTransform same = zoomedAbout(v, {1, 1}, 0);
  EXPECT_EQ(same, v);
}

TEST(GuiViewTransform, PanMovesThePictureWithTheDrag) {
  const ViewTransform v = view(5, 5, 3);
  const QPointF grabbed = v.toDrawing({100, 200});
  // Dragging by (30, -45) px moves the point grabbed at (100, 200) to (130, 155).
  const ViewTransform p = panned(v, {30, -45});
  expectNear(p.toScreen(grabbed.x(), grabbed.y()), {130, 155}, 1e-9, "dragged point");
  EXPECT_EQ(p.scale, v.scale);
}

TEST(GuiViewTransform, FitsExtentsWithMargin) {
  const ViewTransform v = view(0, 0, 1, 1920, 1080);
  const QRectF wide(100, 50, 500, 100);  // limited by width
  const QRectF tall(-10, -400, 20, 300);  // limited by height
  for (const QRectF& r : {wide, tall}) {
    // A margin of 0.05 leaves 96 px left and right and 54 px top and bottom of 1920 by 1080. The
    // wide rect is limited by width (1728 / 500 < 972 / 100) and the tall one by height (972 / 300
    // < 1728 / 20).
    const ViewTransform f = fittedTo(v, r, 0.05);
    // The rect's bottom is its highest drawing y, so it maps to the screen's top edge.
    const QPointF tl = f.toScreen(r.left(), r.bottom());
    const QPointF br = f.toScreen(r.right(), r.top());
    EXPECT_GE(tl.x(), 0.05 * 1920 - 1e-6);
    EXPECT_GE(tl.y(), 0.05 * 1080 - 1e-6);
    EXPECT_LE(br.x(), 0.95 * 1920 + 1e-6);
    EXPECT_LE(br.y(), 0.95 * 1080 + 1e-6);
    // It fills the view along its limiting side.
    const bool touchesX = std::abs(tl.x() - 96) < 1e-6 && std::abs(br.x() - 1824) < 1e-6;
    const bool touchesY = std::abs(tl.y() - 54) < 1e-6 && std::abs(br.y() - 1026) < 1e-6;
    EXPECT_TRUE(touchesX || touchesY);
    expectNear(f.toScreen(r.center().x(), r.center().y()), {960, 540}, 1e-6, "centred");
  }
}

TEST(GuiViewTransform, FitsDegenerateExtents) {
  const ViewTransform v = view(0, 0, 7, 1000, 500);
  // A zero-height extent is fitted by width alone: 80% of 1000 px over 200 units gives scale 4.
  const ViewTransform line = fittedTo(v, QRectF(0, 3, 200, 0), 0.1);
  EXPECT_DOUBLE_EQ(line.scale, 800.0 / 200);
  EXPECT_DOUBLE_EQ(line.centerY, 3);
  // A single point only recentres the view and keeps scale 7.
  const ViewTransform point = fittedTo(v, QRectF(4, 5, 0, 0));
  EXPECT_EQ(point.scale, 7);
  EXPECT_EQ(point.centerX, 4);
  EXPECT_EQ(point.centerY, 5);
  // A view with no size yet keeps its scale.
  const ViewTransform empty = fittedTo(view(0, 0, 2, 0, 0), QRectF(0, 0, 10, 10));
  EXPECT_EQ(empty.scale, 2);
}
