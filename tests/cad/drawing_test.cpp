/*
 * Exercises Drawing, which stores circles, ellipses, polylines, lines and arcs under consecutive
 * ids and offers bounds, copying, mirroring, a revision counter and an area query. Entities go in
 * through typed add calls, whose returned id is their drawing order. They come back out through
 * typed accessors and are compared exactly, including those held in a compact form. The query
 * tests compare the spatial index with a brute-force scan over entityBounds for each window, so a
 * missed, extra, repeated or misordered id shows up as a vector mismatch. Queries are interleaved
 * with additions, width changes and clear, so that a stale index is caught.
 */
#include "cad/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

using namespace parvel::cad;

namespace {

// Turns a span into a vector so spans can be compared with == and printed when a check fails.
std::vector<double> spanToVector(std::span<const double> s) { return {s.begin(), s.end()}; }

// Every id whose bounds meet the rectangle, by looking at each one.
std::vector<std::uint32_t> bruteQuery(const Drawing& d, const QRectF& r) {
  std::vector<std::uint32_t> ids;
  // Walking ids upward makes the brute-force list ascending, so the index must report ids in that
  // same order to compare equal.
  for (std::uint32_t id = 0; id < d.count(); ++id) {
    const QRectF b = d.entityBounds(id);
    // Both interval tests include their ends, so touching bounds and zero-size windows on an edge
    // still count. With a NaN in either rectangle every comparison is false and nothing matches.
    if (b.left() <= r.right() && r.left() <= b.right() && b.top() <= r.bottom() && r.top() <= b.bottom())
      ids.push_back(id);
  }
  return ids;
}

std::vector<std::uint32_t> indexQuery(const Drawing& d, const QRectF& r) {
  std::vector<std::uint32_t> ids;
  // Collects ids in the order the callback fires, which must be the ascending order bruteQuery
  // produces.
  d.query(r, [&](std::uint32_t id) { ids.push_back(id); });
  return ids;
}

}  // namespace

TEST(Drawing, KeepsEveryEntityTypeExactlyWithIdsInDrawingOrder) {
  Drawing d;
  // Ids start at 0 and are shared by all types, so each add returns the count before it.
  EXPECT_EQ(d.addCircle(1.25, -2.5, 0, 0.1), 0u);
  EXPECT_EQ(d.addCircle(3, 4, 7.5, 0.2), 1u);
  // The six braced values read back as x, y, z, majorX, majorY and ratio; start and end are set
  // separately, and they default to 0 and 2π.
  EllipseData partial{5, 6, 1, 2, 0, 0.25};
  partial.start = 1;
  partial.end = 2;
  EXPECT_EQ(d.addEllipse({0.1, 0.2, 0, 0, 3, 0.5}), 2u);
  EXPECT_EQ(d.addEllipse(partial), 3u);
  const std::vector<double> v{0, 0, 1e-9, 2, 123456.789, -0.3};
  // The arguments after the vertices are z, closed and constant width.
  EXPECT_EQ(d.addPolyline(v, 2, true, 0.05), 4u);
  EXPECT_EQ(d.addLine({1, 2, 3, 4, 5, 6}), 5u);
  EXPECT_EQ(d.addArc({1, 1, -1, 2, 0.5, 4}), 6u);
  ASSERT_EQ(d.count(), 7u);

  EXPECT_EQ(d.type(0), EntityType::Circle);
  EXPECT_EQ(d.type(3), EntityType::Ellipse);
  EXPECT_EQ(d.type(4), EntityType::Polyline);
  EXPECT_EQ(d.type(5), EntityType::Line);
  EXPECT_EQ(d.type(6), EntityType::Arc);

  const CircleData c0 = d.circle(0), c1 = d.circle(1);
  EXPECT_EQ(c0.x, 1.25);
  EXPECT_EQ(c0.y, -2.5);
  EXPECT_EQ(c0.z, 0);
  EXPECT_EQ(c0.radius, 0.1);
  EXPECT_EQ(c1.z, 7.5);

  const EllipseData full = d.ellipse(2), part = d.ellipse(3);
  EXPECT_EQ(full.majorY, 3);
  EXPECT_EQ(full.ratio, 0.5);
  EXPECT_EQ(full.start, 0);
  EXPECT_DOUBLE_EQ(full.end, 2 * M_PI);
  EXPECT_EQ(part.z, 1);
  EXPECT_EQ(part.start, 1);
  EXPECT_EQ(part.end, 2);

  const PolylineData p = d.polyline(4);
  EXPECT_EQ(spanToVector(p.vertices), v);
  EXPECT_EQ(p.z, 2);
  EXPECT_TRUE(p.closed);
  EXPECT_EQ(p.constantWidth, 0.05);

  const LineData l = d.line(5);
  EXPECT_EQ(l.z2, 6);
  const ArcData a = d.arc(6);
  EXPECT_EQ(a.z, -1);
  EXPECT_EQ(a.endAngle, 4);

  // Reading a record as the wrong type gives zeros rather than another's data.
  EXPECT_EQ(d.circle(5).radius, 0);
}

TEST(Drawing, DotShapesKeptInCompactFormReadBackExactly) {
  // Ellipse and bar dots are held in smaller records when their numbers allow
  // it; whichever form holds them, every number reads back as it was given.
  const double tenth = 0.1;  // no float holds it
  const EllipseData ellipses[] = {
      {1.0 / 3, 2.0 / 7, 0, 0.25f, 0, 0.3},  // along X, half axis a float
      {-5.5, 1e6 + 0.1, 1.5, 0, 0.15f, 2.0 / 3},  // along Y, off the ground
      {0, 0, 0, -0.25f, -0.0, 0.5},  // mirrored: negative half axis, negative zero
      {0, 0, 0, tenth, 0, 0.5},  // a half axis no float holds
      {0, 0, 0, 0.3f, 0.4f, 0.5},  // slanted
  };
  Drawing d;
  for (const EllipseData& e : ellipses) {
    const EllipseData r = d.ellipse(d.addEllipse(e));
    // The newest entity always has the id count - 1.
    EXPECT_EQ(d.type(std::uint32_t(d.count() - 1)), EntityType::Ellipse);
    EXPECT_EQ(r.x, e.x);
    EXPECT_EQ(r.y, e.y);
    EXPECT_EQ(r.z, e.z);
    EXPECT_EQ(r.majorX, e.majorX);
    EXPECT_EQ(r.majorY, e.majorY);
    EXPECT_EQ(r.ratio, e.ratio);
    // Start is always expected to be 0 because the braced cases never set it.
    EXPECT_EQ(r.start, 0);
    EXPECT_EQ(r.end, e.end);
    const QRectF b = d.entityBounds(std::uint32_t(d.count() - 1));
    // The ellipse's minor vector is ratio·(-majorY, majorX), so each half extent is the hypot of
    // one major component and the other's scaled part. For the slanted case (0.3, 0.4, 0.5): hx =
    // hypot(0.3, 0.2) ≈ 0.3606 and hy = hypot(0.4, 0.15) ≈ 0.4272.
    const double hx = std::hypot(e.majorX, e.majorY * e.ratio), hy = std::hypot(e.majorY, e.majorX * e.ratio);
    EXPECT_NEAR(b.width(), 2 * hx, 1e-12) << e.majorX << " " << e.majorY;
    EXPECT_NEAR(b.height(), 2 * hy, 1e-12) << e.majorX << " " << e.majorY;
  }

  // The four vertex values are one segment, whose ends are stored as x,y pairs.
  struct Bar {
    double v[4];
    double z, width;
  };
  const Bar bars[] = {
      {{0.1, 0.2, 0.3, 0.4}, 0, 0.5f},  // a bar dot: its width came as a float
      {{-1e5 / 3, 7, 1e-9, -2}, 2.5, tenth},  // a width no float holds
      {{1, 1, 2, 2}, 0, 0},  // a plain segment
  };
  for (const Bar& bar : bars) {
    const std::uint32_t id = d.addPolyline(bar.v, bar.z, false, bar.width);
    PolylineData p = d.polyline(id);
    EXPECT_EQ(d.type(id), EntityType::Polyline);
    EXPECT_EQ(spanToVector(p.vertices), spanToVector(bar.v));
    EXPECT_EQ(p.z, bar.z);
    EXPECT_EQ(p.constantWidth, bar.width);
    EXPECT_FALSE(p.closed);
    // A width changed later, to one a float holds and to one it does not.
    for (double width : {0.75, tenth / 3, 0.0}) {
      d.setConstantWidth(id, width);
      EXPECT_EQ(d.polyline(id).constantWidth, width);
    }
    // Restores the original width so the checks after closing compare against the numbers first
    // given.
    d.setConstantWidth(id, bar.width);
    // Closing it keeps every number.
    d.setClosed(id, true);
    p = d.polyline(id);
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(spanToVector(p.vertices), spanToVector(bar.v));
    EXPECT_EQ(p.constantWidth, bar.width);
    EXPECT_EQ(p.z, bar.z);
    d.setClosed(id, false);
    EXPECT_FALSE(d.polyline(id).closed);
  }
  // The compact forms take part in copies like any other entity.
  const std::uint32_t bar = d.addPolyline(bars[1].v, 0, false, bars[1].width);
  // copyMoved takes the id and then dx, dy and dz; a width no float holds must survive the copy.
  const std::uint32_t moved = d.copyMoved(bar, 1, 0, 0);
  EXPECT_EQ(d.polyline(moved).constantWidth, tenth);
  EXPECT_EQ(d.polyline(moved).vertices[0], bars[1].v[0] + 1);
  // Id 0 is the first ellipse. The mirror line through (5,0) and (5,1) is x = 5, so x becomes 10 -
  // 1/3 and majorX flips from 0.25f to -0.25f.
  const std::uint32_t mirrored = d.copyMirrored(0, 5, 0, 5, 1);
  EXPECT_EQ(d.ellipse(mirrored).majorX, -0.25f);
  EXPECT_EQ(d.ellipse(mirrored).x, 10 - 1.0 / 3);
}

TEST(Drawing, RevisionChangesWithEveryMutation) {
  Drawing d;
  std::uint64_t last = d.revision();
  // Reports whether the revision moved since the previous call and records the new value, so each
  // check covers only the mutation just before it.
  auto changed = [&] {
    const bool c = d.revision() != last;
    last = d.revision();
    return c;
  };
  d.addCircle(0, 0, 0, 1);
  EXPECT_TRUE(changed());
  d.addEllipse({0, 0, 0, 1, 0, 1});
  EXPECT_TRUE(changed());
  const double v[] = {0, 0, 1, 1};
  const std::uint32_t p = d.addPolyline(v, 0, false, 0);
  EXPECT_TRUE(changed());
  d.addLine({0, 0, 0, 1, 1, 0});
  EXPECT_TRUE(changed());
  d.addArc({0, 0, 0, 1, 0, 1});
  EXPECT_TRUE(changed());
  d.copyMoved(0, 1, 0, 0);
  EXPECT_TRUE(changed());
  d.copyMirrored(0, 5, 0, 5, 1);
  EXPECT_TRUE(changed());
  d.setClosed(p, true);
  EXPECT_TRUE(changed());
  d.setConstantWidth(p, 0.5);
  EXPECT_TRUE(changed());
  d.clear();
  EXPECT_TRUE(changed());
  EXPECT_EQ(d.count(), 0u);
  // After clear, the extents are a null rectangle rather than the old area.
  EXPECT_TRUE(d.extents().isNull());
}

TEST(Drawing, CopyMovedShiftsEveryTypeAndKeepsItsShape) {
  Drawing d;
  d.addCircle(1, 2, 0, 0.5);
  d.addEllipse({1, 2, 0, 2, 1, 0.5});
  const double v[] = {0, 0, 1, 0, 1, 1};
  d.addPolyline(v, 0, true, 0.2);
  d.addLine({0, 0, 0, 1, 1, 1});
  d.addArc({0, 0, 0, 1, 0.25, 1.5});
  // The copies of ids 0 to 4 get ids 5 to 9 in the same order.
  for (std::uint32_t id = 0; id < 5; ++id) d.copyMoved(id, 10, -1, 2);

  EXPECT_EQ(d.circle(5).x, 11);
  EXPECT_EQ(d.circle(5).z, 2);
  EXPECT_EQ(d.circle(5).radius, 0.5);
  EXPECT_EQ(d.ellipse(6).majorX, 2);
  EXPECT_EQ(d.ellipse(6).y, 1);
  const PolylineData p = d.polyline(7);
  // Each vertex is moved by (10, -1), and z becomes 0 + 2; closed and width are kept.
  EXPECT_EQ(spanToVector(p.vertices), (std::vector<double>{10, -1, 11, -1, 11, 0}));
  EXPECT_TRUE(p.closed);
  EXPECT_EQ(p.constantWidth, 0.2);
  EXPECT_EQ(p.z, 2);
  EXPECT_EQ(d.line(8).x2, 11);
  EXPECT_EQ(d.line(8).z2, 3);
  // Moving an arc changes its centre but not its angles.
  EXPECT_EQ(d.arc(9).startAngle, 0.25);
  EXPECT_EQ(d.arc(9).x, 10);
}

TEST(Drawing, MirrorAboutAnAxisParallelLineIsExact) {
  Drawing d;
  // Coordinates that a general reflection formula would round.
  d.addCircle(0.1, 0.7, 0.3, 0.35);
  const double v[] = {0.1, 0.2, 0.3, 0.7};
  d.addPolyline(v, 0, false, 0.05);
  const double a = 12.345;
  // The line from (a,-3) to (a,8) is x = a, so x becomes 2a - x exactly, while y, z and radius are
  // unchanged.
  const std::uint32_t c = d.copyMirrored(0, a, -3, a, 8);
  const std::uint32_t p = d.copyMirrored(1, a, 0, a, 1);
  EXPECT_EQ(d.circle(c).x, 2 * a - 0.1);
  EXPECT_EQ(d.circle(c).y, 0.7);
  EXPECT_EQ(d.circle(c).z, 0.3);
  EXPECT_EQ(d.circle(c).radius, 0.35);
  EXPECT_EQ(spanToVector(d.polyline(p).vertices),
            (std::vector<double>{2 * a - 0.1, 0.2, 2 * a - 0.3, 0.7}));
  EXPECT_EQ(d.polyline(p).constantWidth, 0.05);

  // The line from (-5,0.9) to (7,0.9) is y = 0.9, so y becomes 1.8 - 0.7, and x is untouched.
  const std::uint32_t h = d.copyMirrored(0, -5, 0.9, 7, 0.9);
  EXPECT_EQ(d.circle(h).x, 0.1);
  EXPECT_EQ(d.circle(h).y, 2 * 0.9 - 0.7);
}

TEST(Drawing, MirrorAboutASlantedLineTurnsAxesAndArcs) {
  Drawing d;
  d.addEllipse({2, 0, 0, 1, 0, 0.5});            // major axis along +X
  d.addArc({2, 0, 0, 1, 0, M_PI / 2});           // first quadrant
  EllipseData part{0, 0, 0, 1, 0, 0.5};
  part.start = 0.5;
  part.end = 1.0;
  d.addEllipse(part);
  d.addLine({1, 0, 0, 3, 0, 0});
  // The line y = x swaps x and y.
  const std::uint32_t e = d.copyMirrored(0, 0, 0, 1, 1);
  const std::uint32_t a = d.copyMirrored(1, 0, 0, 1, 1);
  const std::uint32_t pe = d.copyMirrored(2, 0, 0, 1, 1);
  const std::uint32_t l = d.copyMirrored(3, 0, 0, 1, 1);

  EXPECT_NEAR(d.ellipse(e).x, 0, 1e-12);
  EXPECT_NEAR(d.ellipse(e).y, 2, 1e-12);
  EXPECT_NEAR(d.ellipse(e).majorX, 0, 1e-12);
  EXPECT_NEAR(d.ellipse(e).majorY, 1, 1e-12);
  // Reflection keeps the axis ratio; only the axis direction and the centre turn.
  EXPECT_EQ(d.ellipse(e).ratio, 0.5);
  EXPECT_NEAR(d.arc(a).x, 0, 1e-12);
  EXPECT_NEAR(d.arc(a).y, 2, 1e-12);
  // The first quadrant (0..90 deg) maps onto itself, swept the other way.
  EXPECT_NEAR(d.arc(a).startAngle, 0, 1e-12);
  EXPECT_NEAR(d.arc(a).endAngle, M_PI / 2, 1e-12);
  EXPECT_NEAR(d.line(l).y1, 1, 1e-12);
  EXPECT_NEAR(d.line(l).y2, 3, 1e-12);

  // The partial ellipse's end points land on the mirror images of the
  // original's end points.
  auto at = [](const EllipseData& el, double t) {
    const double nx = -el.majorY * el.ratio, ny = el.majorX * el.ratio;
    return QPointF(el.x + el.majorX * std::cos(t) + nx * std::sin(t),
                   el.y + el.majorY * std::cos(t) + ny * std::sin(t));
  };
  const EllipseData m = d.ellipse(pe);
  const QPointF s0 = at(part, part.start), e0 = at(part, part.end);
  const QPointF s1 = at(m, m.start), e1 = at(m, m.end);
  // Reflection reverses the sense of the sweep, so the copy's start lands on the
  // swapped-coordinate image of the original's end, and the copy's end on that of its start.
  EXPECT_NEAR(s1.x(), e0.y(), 1e-12);
  EXPECT_NEAR(s1.y(), e0.x(), 1e-12);
  EXPECT_NEAR(e1.x(), s0.y(), 1e-12);
  EXPECT_NEAR(e1.y(), s0.x(), 1e-12);
}

TEST(Drawing, BoundsFollowTheRealOutline) {
  Drawing d;
  d.addCircle(1, 1, 0, 0.5);
  const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
  const double bar[] = {-c, -s, c, s};  // 45-degree bar of length 2
  d.addPolyline(bar, 0, false, 0.2);
  d.addArc({0, 0, 0, 1, 0, M_PI / 2});
  d.addEllipse({0, 0, 0, 0, 2, 0.5});  // major axis along Y

  // A circle at (1,1) with radius 0.5 spans 0.5 to 1.5 on both axes.
  EXPECT_EQ(d.entityBounds(0), QRectF(0.5, 0.5, 1, 1));
  const QRectF b = d.entityBounds(1);
  // The band's corners stick out by half the width across the 45-degree line.
  EXPECT_NEAR(b.right(), c + 0.1 * s, 1e-12);
  EXPECT_NEAR(b.top(), -s - 0.1 * c, 1e-12);
  const QRectF a = d.entityBounds(2);
  // The quarter arc from (1,0) to (0,1) gives a left edge of 0 and a bottom and right edge of 1;
  // the far side of the full circle is not included.
  EXPECT_NEAR(a.left(), 0, 1e-12);
  EXPECT_NEAR(a.bottom(), 1, 1e-12);
  EXPECT_NEAR(a.right(), 1, 1e-12);
  const QRectF e = d.entityBounds(3);
  // A major half axis of 2 along Y with ratio 0.5 gives width 2·1 = 2 and height 2·2 = 4.
  EXPECT_NEAR(e.width(), 2, 1e-12);
  EXPECT_NEAR(e.height(), 4, 1e-12);

  // Narrowing a polyline shrinks the extents again.
  const double wide[] = {10, 10, 20, 10};
  const std::uint32_t w = d.addPolyline(wide, 0, false, 0);
  d.setConstantWidth(w, 8);
  // Width 8 adds half of it, 4, across the horizontal segment at y = 10, so the extents reach 14.
  EXPECT_NEAR(d.extents().bottom(), 14, 1e-12);
  d.setConstantWidth(w, 0);
  // The extents are worked out again when the width goes back to 0; they do not only ever grow.
  EXPECT_NEAR(d.extents().bottom(), 10, 1e-12);
  EXPECT_NEAR(d.extents().right(), 20, 1e-12);
}

TEST(Drawing, QueryFindsWhatBruteForceFindsWhileTheDrawingGrows) {
  // A fixed seed makes every run build the same drawing and the same windows.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(0, 100), size(0.01, 0.4);
  Drawing d;
  std::uint32_t outlier = 0;
  // The windows include the whole area, areas partly and wholly outside it, a zero-size point, a
  // thin strip, and rectangles with a NaN in position or size.
  std::vector<QRectF> windows{QRectF(10, 10, 5, 5), QRectF(0, 0, 100, 100), QRectF(99, 99, 30, 30),
                              QRectF(-50, -50, 10, 10), QRectF(42.3, 17.1, 0, 0), QRectF(50, 0, 0.5, 100),
                              QRectF(NAN, 20, 5, 5), QRectF(20, 20, NAN, 5)};
  // Queries between batches of additions exercise indexing what was added
  // since; a far outlier and a long line must still be found.
  for (int batch = 0; batch < 12; ++batch) {
    // Batches add 1, 2, 4, ... 32 entities, then 3000 each, so queries meet both small and large
    // unindexed tails.
    const int n = batch < 6 ? 1 << batch : 3000;
    for (int i = 0; i < n; ++i) {
      switch (i % 4) {
        case 0: d.addCircle(pos(rng), pos(rng), 0, size(rng)); break;
        case 1: d.addEllipse({pos(rng), pos(rng), 0, size(rng), size(rng), 0.5}); break;
        case 2: {
          const double x = pos(rng), y = pos(rng);
          const double v[] = {x, y, x + size(rng), y + size(rng)};
          d.addPolyline(v, 0, false, size(rng));
          break;
        }
        case 3: d.addArc({pos(rng), pos(rng), 0, size(rng), 0, 1}); break;
      }
    }
    // A circle far from everything else, added once the index has content, which the last window
    // must find alone.
    if (batch == 7) outlier = d.addCircle(5000, -3000, 0, 1);
    if (batch == 8) d.addLine({-20, 50, 120, 52, 0, 0});
    if (batch == 9) d.setConstantWidth(2, 40);  // an early, indexed bar grows wide
    for (const QRectF& w : windows) EXPECT_EQ(indexQuery(d, w), bruteQuery(d, w)) << batch;
    QRectF random(pos(rng), pos(rng), size(rng) * 20, size(rng) * 20);
    EXPECT_EQ(indexQuery(d, random), bruteQuery(d, random)) << batch;
  }
  // A 20 by 20 window around (5000,-3000) must return exactly the outlier.
  EXPECT_EQ(indexQuery(d, QRectF(4990, -3010, 20, 20)), std::vector<std::uint32_t>{outlier});
}

TEST(Drawing, QueryMatchesBruteForceOnAwkwardLayouts) {
  struct Layout {
    const char* name;
    std::function<void(Drawing&, int)> add;  // adds entity number i
  };
  const Layout layouts[] = {
      {"one row", [](Drawing& d, int i) { d.addCircle(i * 0.5, 3, 0, 0.2); }},
      {"one column", [](Drawing& d, int i) { d.addCircle(-7, i * 0.5, 0, 0.2); }},
      {"all on one spot", [](Drawing& d, int) { d.addCircle(1, 1, 0, 0.1); }},
      {"two plates far apart",
       [](Drawing& d, int i) { d.addCircle((i % 2) * 1e5 + (i / 2 % 50), i / 100, 0, 0.3); }},
      {"big and small mixed",
       [](Drawing& d, int i) { d.addCircle(i % 70, i / 70, 0, i % 97 == 0 ? 40 : 0.2); }},
      {"widening bars",
       [](Drawing& d, int i) {
         const double v[] = {double(i % 60), double(i / 60), i % 60 + 0.5, i / 60 + 0.5};
         const std::uint32_t id = d.addPolyline(v, 0, false, 0);
         if (i > 100 && i % 3 == 0) d.setConstantWidth(id - 100, 6);  // many indexed ones change
       }},
  };
  std::mt19937 rng(11);
  for (const Layout& l : layouts) {
    Drawing d;
    for (int i = 0; i < 6000; ++i) {
      l.add(d, i);
      // Queries run after every 1500 additions, each time against a drawing larger than before.
      if (i % 1500 == 1499) {
        for (int q = 0; q < 20; ++q) {
          std::uniform_real_distribution<double> x(-20, 120), s(0, 15);
          const QRectF r(x(rng), x(rng) / 2, s(rng), s(rng));
          ASSERT_EQ(indexQuery(d, r), bruteQuery(d, r)) << l.name << " " << i;
        }
        // The extents padded by 1 must meet every entity, so the index returns all of them.
        const QRectF all = d.extents().adjusted(-1, -1, 1, 1);
        ASSERT_EQ(indexQuery(d, all).size(), d.count()) << l.name;
      }
    }
  }
  // Cleared and refilled with fewer entities between two queries.
  Drawing d;
  for (int i = 0; i < 100; ++i) d.addCircle(i, 0, 0, 0.4);
  // Circles at x 0..99 with radius 0.4 meet the window x 10..15 for centres 10 through 15 (the
  // last one only touching), which is 6.
  EXPECT_EQ(indexQuery(d, QRectF(10, -1, 5, 2)).size(), 6u);
  d.clear();
  for (int i = 0; i < 10; ++i) d.addCircle(i, 5, 0, 0.4);
  // After clear, the window x 2..4, y 4..6 meets only the centres at x 2, 3 and 4 on the row y =
  // 5; the circles at 1 and 5 stop 0.4 short.
  EXPECT_EQ(indexQuery(d, QRectF(2, 4, 2, 2)), (std::vector<std::uint32_t>{2, 3, 4}));
}

// Files from other programs may hold any finite coordinate; the index must
// neither overflow its cells nor lose the entities.
TEST(Drawing, QueryCopesWithExtremeFiniteCoordinates) {
  // Close to the largest finite double, so sums and differences of coordinates can overflow.
  const double big = 1e308;
  struct Layout {
    const char* name;
    std::function<void(Drawing&)> add;
  };
  const Layout layouts[] = {
      {"huge circle", [&](Drawing& d) { d.addCircle(0, 0, 0, big); }},
      {"two circles far apart",
       [&](Drawing& d) {
         d.addCircle(-big, 0, 0, 1);
         d.addCircle(big, 0, 0, 1);
       }},
      {"line across everything", [&](Drawing& d) { d.addLine({-big, -big, 0, big, big, 0}); }},
      {"arc at the edge", [&](Drawing& d) { d.addArc({big, -big, 0, big, 0, 2}); }},
      {"polyline from end to end",
       [&](Drawing& d) {
         const double v[] = {-big, 0, big, 1, big, big, -big, -big};
         d.addPolyline(v, 0, true, big);
       }},
  };
  for (const Layout& l : layouts) {
    Drawing d;
    for (int i = 0; i < 50; ++i) d.addCircle(i, i % 7, 0, 0.4);
    l.add(d);
    // Entities are added on both sides of the extreme one, so the index must hold small and vast
    // bounds together.
    for (int i = 0; i < 50; ++i) d.addCircle(-i, big / 3, 0, 0.4);
    // 2·big is above the largest double and becomes infinity, so the second window has infinite
    // right and bottom edges.
    const QRectF windows[] = {QRectF(2, 0, 5, 5), QRectF(-big, -big, 2 * big, 2 * big),
                              QRectF(big / 2, -big, big / 2, big), QRectF(-1, big / 3 - 1, 3, 2),
                              QRectF(-big, -1, 1e300, 2)};
    for (const QRectF& w : windows) EXPECT_EQ(indexQuery(d, w), bruteQuery(d, w)) << l.name;
  }
}
