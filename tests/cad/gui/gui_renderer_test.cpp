/*
 * Tests of the drawing renderer that paint a Drawing through a ViewTransform into a QImage and
 * then read grey levels pixel by pixel. Each test builds a small drawing and picks a view: a
 * centre in drawing units, a scale in pixels per unit, and a pixel size. The tests check where ink
 * lands and that empty space stays white. They check that entities too small to outline fall back
 * to single pixels, and what RenderStats counts. They also check that a repaint of only a changed
 * region, or of the strips uncovered by a pan, matches a full render of the same view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cad/drawing_renderer.h"

using namespace parvel::cad;

namespace {

// Builds a view whose centre maps to the middle of a w by h pixel image; the 200 by 200 default
// matches the image sizes the tests assert and scan.
ViewTransform view(double cx, double cy, double scale, int w = 200, int h = 200) {
  ViewTransform v;
  v.centerX = cx;
  v.centerY = cy;
  v.scale = scale;
  v.width = w;
  v.height = h;
  return v;
}

// Darkness 0 (background white) .. 255 (black ink).
int darkness(const QImage& image, int x, int y) { return 255 - qGray(image.pixel(x, y)); }
// Truncates the screen point to the pixel that contains it, so a point from toScreen reads the
// pixel it falls in.
int darkness(const QImage& image, const QPointF& p) { return darkness(image, int(p.x()), int(p.y())); }

// Bar for a single-pixel dot to count as clearly visible, set lower than kStroke, which judges
// lines.
constexpr int kDark = 60;
// A one-pixel line on a pixel border covers two rows at half strength.
constexpr int kStroke = 100;

}  // namespace

// At scale 5 a radius of 10 units becomes 50 px around the image centre (100, 100), so the ring
// spans about pixels 50 to 150.
TEST(GuiRenderer, CircleOutlineIsDarkAndEverythingElseBlank) {
  Drawing d;
  d.addCircle(0, 0, 0, 10);
  QImage image;
  const ViewTransform v = view(0, 0, 5);  // radius 50 px around the middle
  const RenderStats stats = renderDrawing(d, v, image);
  ASSERT_EQ(image.size(), QSize(200, 200));
  EXPECT_EQ(stats.outlineEntities, 1u);

  // Every dark pixel lies on the ring ...
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      if (darkness(image, x, y) == 0) continue;
      // Measures from the pixel centre (x + 0.5), so a pixel straddling the ring is judged by its
      // middle; a 2 px tolerance allows for the stroke's antialiased spread.
      const double r = std::hypot(x + 0.5 - 100, y + 0.5 - 100);
      ASSERT_NEAR(r, 50, 2) << x << "," << y;
    }
  // ... and the ring is drawn all round.
  for (int deg = 0; deg < 360; deg += 5) {
    const double a = deg * M_PI / 180;
    // Samples every 5 degrees on the true circle; the 3 by 3 search around each sample allows for
    // a stroke split over two rows at half strength.
    const QPointF p = v.toScreen(10 * std::cos(a), 10 * std::sin(a));
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) best = std::max(best, darkness(image, int(p.x()) + dx, int(p.y()) + dy));
    EXPECT_GT(best, kStroke) << deg << " degrees";
  }
}

// At scale 1 these radii are their size in pixels; the view centre (40, 20) maps drawing x to
// screen x + 10, so the circles sit at screen x 26, 34, 50, 68 and 80 on row 20.
TEST(GuiRenderer, SmallCirclesStayRings) {
  Drawing d;
  for (double r : {0.8, 1.2, 2.0, 2.9, 3.5})  // radii in pixels at scale 1
    d.addCircle(20 * r, 20, 0, r);
  QImage image;
  const ViewTransform v = view(40, 20, 1, 100, 40);
  renderDrawing(d, v, image);
  // The 0.8 px circle is left out of the ring check and only has to stay within its area below.
  for (double r : {1.2, 2.0, 2.9, 3.5}) {
    const QPointF c = v.toScreen(20 * r, 20);
    int ring = 0;
    // Samples 13 angles, 0 to 6.0 in steps of 0.5, one radius out from the centre; at scale 1 that
    // radius is r pixels.
    for (double a = 0; a < 6.3; a += 0.5) ring = std::max(ring, darkness(image, c + r * QPointF(std::cos(a), std::sin(a))));
    EXPECT_GT(ring, kStroke) << r;
    // Only circles of at least 2 px radius must keep a pale centre; smaller rings may fill in.
    if (r >= 2) EXPECT_LT(darkness(image, c), 30) << r << ": the middle stays open";
  }
  // Nothing strays beyond one pixel outside the outline.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      double nearest = 1e9;
      for (double r : {0.8, 1.2, 2.0, 2.9, 3.5})
        nearest = std::min(nearest, std::abs(std::hypot(x + 0.5 - 20 * r - 10, y + 0.5 - 20) - r));
      // A pixel whose centre lies more than 1.5 px from every circle's outline must stay white.
      if (nearest > 1.5) ASSERT_EQ(darkness(image, x, y), 0) << x << "," << y;
    }
}

// Dots of 0.01 units at the corners and edges of a 100 by 100 extent fitted into 200 px shrink far
// below a pixel, yet each must still leave a mark.
TEST(GuiRenderer, TinyDotsAtExtentsStillShowAsPixels) {
  Drawing d;
  d.addCircle(0, 0, 0, 0.01);
  d.addCircle(100, 50, 0, 0.01);
  d.addEllipse({50, 100, 0, 0.02, 0, 0.5});
  d.addCircle(1000, 1000, 0, 0.01);  // outside the view
  QImage image;
  const ViewTransform v = fittedTo(view(0, 0, 1), QRectF(0, 0, 100, 100));
  const RenderStats stats = renderDrawing(d, v, image);
  // Only the three dots inside the view are counted, all as pixel entities; the dot at (1000,
  // 1000) is not counted, and none is drawn as an outline.
  EXPECT_EQ(stats.pixelEntities, 3u);
  EXPECT_EQ(stats.outlineEntities, 0u);
  int darkPixels = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) darkPixels += darkness(image, x, y) > 0;
  // Exactly one dark pixel per visible dot, so a dot never bleeds into its neighbours.
  EXPECT_EQ(darkPixels, 3);
  for (QPointF p : {v.toScreen(0, 0), v.toScreen(100, 50), v.toScreen(50, 100)}) EXPECT_GT(darkness(image, p), kDark);
}

// With one unit per pixel and the view at (20, 10), drawing (10.5, 10.5) lands in pixel (10, 9).
// The eight circles spaced 0.01 apart all fall in one pixel at column 30.
TEST(GuiRenderer, DenserPixelsAreDarker) {
  Drawing d;
  d.addCircle(10.5, 10.5, 0, 0.2);
  for (int i = 0; i < 8; ++i) d.addCircle(30.5 + i * 0.01, 10.5, 0, 0.2);
  QImage image;
  const ViewTransform v = view(20, 10, 1, 40, 20);  // one unit per pixel
  renderDrawing(d, v, image);
  const int lone = darkness(image, v.toScreen(10.5, 10.5));
  const int crowd = darkness(image, v.toScreen(30.6, 10.5));
  EXPECT_GT(lone, kDark);
  // Eight sub-pixel dots in one pixel must darken it by at least 40 more than a lone dot does.
  EXPECT_GT(crowd, lone + 40);
}

TEST(GuiRenderer, WidePolylineIsAFilledBand) {
  Drawing d;
  const double band[] = {0, 0, 20, 0};
  d.addPolyline(band, 0, false, 4);
  const double square[] = {0, 10, 10, 10, 10, 20, 0, 20};
  d.addPolyline(square, 0, true, 0);
  QImage image;
  // At scale 8 the 4-unit width is 32 px, so the band reaches 16 px either side of y = 0.
  const ViewTransform v = view(10, 10, 8, 240, 240);
  renderDrawing(d, v, image);
  // The band is 4 units (32 px) thick, filled through.
  for (double y : {-1.8, -1.0, 0.0, 1.0, 1.8}) EXPECT_GT(darkness(image, v.toScreen(10, y)), 200) << y;
  // 2.4 units is 19.2 px from the centre line, past the 16 px half width, so it must be blank.
  for (double y : {-2.4, 2.4}) EXPECT_EQ(darkness(image, v.toScreen(10, y)), 0) << y;
  // The closed square: all four sides, the closing one included, and a blank inside.
  for (QPointF p : {QPointF(5, 10), QPointF(10, 15), QPointF(5, 20), QPointF(0, 15)}) {
    const QPointF s = v.toScreen(p.x(), p.y());
    int best = 0;
    // Searches a plus shape of three pixels across and three down, so both horizontal and vertical
    // sides are found even when a stroke falls between rows.
    for (int k = -1; k <= 1; ++k) best = std::max({best, darkness(image, int(s.x()) + k, int(s.y())),
                                                   darkness(image, int(s.x()), int(s.y()) + k)});
    EXPECT_GT(best, kStroke) << p.x() << "," << p.y();
  }
  // The zero-width closed polyline is only stroked, not filled, so its middle stays white.
  EXPECT_EQ(darkness(image, v.toScreen(5, 15)), 0);
}

TEST(GuiRenderer, LinesAndArcs) {
  Drawing d;
  d.addLine({-10, -8, 0, 10, -8, 0});
  // The arc runs from angle 0 to pi/2 around (0, 0) with radius 5.
  d.addArc({0, 0, 0, 5, 0, M_PI / 2});  // the upper right quarter only
  QImage image;
  const ViewTransform v = view(0, 0, 10);
  renderDrawing(d, v, image);
  // Returns the darkest pixel in the 3 by 3 block around the screen image of a drawing point.
  auto near = [&](double x, double y) {
    const QPointF s = v.toScreen(x, y);
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) best = std::max(best, darkness(image, int(s.x()) + dx, int(s.y()) + dy));
    return best;
  };
  EXPECT_GT(near(0, -8), kStroke);
  EXPECT_GT(near(-9, -8), kStroke);
  // Two units above the line is 20 px at scale 10, well clear of the stroke.
  EXPECT_EQ(near(0, -6), 0);
  // c = 5 / sqrt(2), about 3.54, puts (c, c) on the radius-5 circle at 45 degrees, inside the
  // arc's span. The other three points lie at 135, 225 and 315 degrees and must stay blank, which
  // shows the span is swept counter-clockwise from its start angle.
  const double c = 5 / std::sqrt(2.0);
  EXPECT_GT(near(c, c), kStroke);
  EXPECT_EQ(near(-c, c), 0);
  EXPECT_EQ(near(-c, -c), 0);
  EXPECT_EQ(near(c, -c), 0);
}

TEST(GuiRenderer, ZoomedFarIntoAHugeCircleDrawsItsVisiblePart) {
  Drawing d;
  d.addCircle(0, 0, 0, 1000);
  QImage image;
  // The view sits on the circle's right-most point, 20 units across.
  const ViewTransform v = view(1000, 0, 10);
  const RenderStats stats = renderDrawing(d, v, image);
  EXPECT_EQ(stats.outlineEntities, 1u);
  // Within 8 units above or below, the circle bends in only about 0.032 units, 0.32 px, so it
  // stays in columns 97 to 102; columns 50 and 150 are 5 units from it.
  for (int y = 20; y < 180; y += 10) {
    int best = 0;
    for (int x = 97; x <= 102; ++x) best = std::max(best, darkness(image, x, y));
    EXPECT_GT(best, kStroke) << y;
    EXPECT_EQ(darkness(image, 50, y), 0);
    EXPECT_EQ(darkness(image, 150, y), 0);
  }
}

TEST(GuiRenderer, OnlyVisibleEntitiesAreVisited) {
  Drawing d;
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) d.addCircle(i, j, 0, 0.3);
  QImage image;
  // The view spans 47.5 to 52.5 in each direction, holding 25 grid circles. Neighbours at 47 and
  // 53 reach only 47.3 and 52.7, so they stay outside.
  const ViewTransform v = view(50, 50, 40);  // 5 x 5 units
  const RenderStats stats = renderDrawing(d, v, image);
  // The bounds allow at least the 25 visible circles and at most an 8 by 8 block, far below the
  // 10000 in the drawing. Each radius of 0.3 is 12 px, so all are outlines and none are pixels.
  EXPECT_GE(stats.outlineEntities, 25u);
  EXPECT_LE(stats.outlineEntities, 64u);
  EXPECT_EQ(stats.pixelEntities, 0u);
}

TEST(GuiRenderer, ReusedImageGivesTheSamePicture) {
  Drawing d;
  d.addCircle(0, 0, 0, 10);
  d.addLine({-20, -15, 0, 20, -15, 0});
  const ViewTransform v = view(0, 0, 4);
  QImage fresh;
  renderDrawing(d, v, fresh);
  // A view hands back the image it showed last, scaled for its screen.
  QImage reused(200, 200, QImage::Format_RGB32);
  // An image of the right size but with device pixel ratio 2 must still come back at ratio 1 and
  // equal, pixel for pixel, a render into an empty image.
  reused.setDevicePixelRatio(2);
  renderDrawing(d, v, reused);
  EXPECT_EQ(reused.devicePixelRatio(), 1);
  EXPECT_EQ(reused, fresh);
}

TEST(GuiRenderer, RepaintingTheChangedAreaGivesTheFullPicture) {
  // Dots of every level of detail: sub-pixel, stamped rings, painted
  // outlines, and filled dots; then a local edit of a few of them.
  Drawing d;
  // Radii from 0.05 to 1.22 units across the columns, seen at scales 0.8, 3 and 9, span sub-pixel
  // dots up to outlines about 11 px in radius.
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) d.addCircle(i * 2.5, j * 2.5, 0, 0.05 + 0.03 * i);
  const double bar[] = {10, 10, 14, 14};
  d.addPolyline(bar, 0, false, 1);
  const double half[] = {1, 1};
  const double dot[] = {40, 40, 42, 40};
  d.addPolyline(dot, half, 0, true, 2);
  for (const double scale : {0.8, 3.0, 9.0}) {
    const ViewTransform v = view(50, 50, scale, 240, 180);
    QImage partial;
    renderDrawing(d, v, partial);
    // Restarts the change record before the revision is read, so the area reported covers only
    // this step's edit.
    d.restartChangedArea();
    const std::uint64_t seen = d.revision();
    d.beginStep("edit");
    // The first 1600 entities are the grid circles and 1600 and 1601 the two polylines. Circles
    // are moved 0.4 units right with radius 0.7 times their width (1.4 times the old radius), and
    // the rest are erased.
    for (std::uint32_t id : {500u, 501u, 540u, 1600u, 1601u}) {
      const QRectF b = d.entityBounds(id);
      if (d.type(id) == EntityType::Circle) d.replaceWithCircle(id, b.center().x() + 0.4, b.center().y(), b.width() * 0.7);
      else d.erase(id);
    }
    d.endStep();
    const std::optional<QRectF> area = d.changedAreaSince(seen);
    ASSERT_TRUE(area.has_value());
    // Converts the changed area to pixels. It is normalized because y flips between drawing and
    // screen, padded by 3 px for strokes and antialiasing at its border, and widened to whole
    // pixels.
    const QRect pixels = QRectF(v.toScreen(area->left(), area->top()), v.toScreen(area->right(), area->bottom()))
                             .normalized()
                             .adjusted(-3, -3, 3, 3)
                             .toAlignedRect();
    renderDrawingRegion(d, v, partial, pixels);
    QImage whole;
    renderDrawing(d, v, whole);
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        if (std::abs(qGray(whole.pixel(x, y)) - qGray(partial.pixel(x, y))) > 2) ++differing;
    EXPECT_EQ(differing, 0) << scale;
    // Undoing the step restores the drawing, so each scale starts from the same content.
    d.undo();
  }
  // Revision 0 lies before the restarted record, so no area can be reported for it.
  EXPECT_EQ(d.changedAreaSince(0), std::nullopt);  // before the record began
}

TEST(GuiRenderer, MovedPictureWithItsNewStripsIsTheFullPicture) {
  Drawing d;
  for (int i = 0; i < 60; ++i)
    // Off the pixel grid: a centre right on a pixel border may fall either
    // side of it after a move, by rounding.
    for (int j = 0; j < 60; ++j) d.addCircle(i * 1.7 + 0.0123, j * 1.3 + 0.0371, 0, 0.1 + 0.02 * ((i * 7 + j) % 13));
  // The steps are in pixels and include a fractional one (5.5) and moves along both axes at once.
  for (const QPointF step : {QPointF(40, 0), QPointF(-13, 27), QPointF(0, -90), QPointF(5.5, 0)}) {
    // Each step starts from the same freshly rendered view, so steps do not accumulate.
    ViewTransform v = view(50, 40, 3.0, 230, 170);
    QImage moved;
    renderDrawing(d, v, moved);
    // The old view is kept so renderDrawingPanned can shift the old picture and paint only the
    // strips the pan uncovers.
    const ViewTransform from = v;
    v = panned(v, step);
    renderDrawingPanned(d, from, v, moved);
    QImage whole;
    renderDrawing(d, v, whole);
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        if (std::abs(qGray(whole.pixel(x, y)) - qGray(moved.pixel(x, y))) > 2) ++differing;
    EXPECT_EQ(differing, 0) << step.x() << "," << step.y();
  }
}
