/*
 * Tests whether a drawing entity's outline meets a polygon region whose edge counts as inside. The
 * two constructors fill the vertex list and the bounding box `box_`, and several tests use that
 * box to reject far-away input early. `contains` is the base test: the segment, circle, arc and
 * band tests each combine one or more `contains` probes with edge-crossing tests. `ellipseMeets`
 * maps the polygon into the ellipse's own frame and reuses `arcMeets` on a unit circle. `meets`
 * looks up the entity type and sends it to the matching test, flattening bulged polylines into
 * chords first.
 */
#include "crossing.h"

#include "entity_store.h"

#include <algorithm>
#include <cmath>

#include "drawing.h"

namespace parvel::cad {

namespace {
using Pt = CrossingPolygon::Pt;

// Twice the signed area of triangle a-b-c: positive when c is left of a→b, negative when right,
// zero when collinear. For a=(0,0), b=(1,0), c=(0,1): 1·1 − 0·0 = 1.
double orient(Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// c lies on segment a-b, given it is collinear with it.
bool withinBox(Pt a, Pt b, Pt c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

// Two segments meet when each one's endpoints lie strictly on opposite sides of the other's line,
// or when an endpoint is exactly collinear and within the other segment's box (touching or
// overlapping).
bool segmentsMeet(Pt a, Pt b, Pt c, Pt d) {
  const double d1 = orient(c, d, a), d2 = orient(c, d, b);
  const double d3 = orient(a, b, c), d4 = orient(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  return (d1 == 0 && withinBox(c, d, a)) || (d2 == 0 && withinBox(c, d, b)) ||
         (d3 == 0 && withinBox(a, b, c)) || (d4 == 0 && withinBox(a, b, d));
}

// The projection parameter t is clamped to [0,1], so the nearest point stays on the segment; a
// zero-length segment gives the distance to a. For q=(2,1) on (0,0)-(1,0): t=2 clamps to 1, and
// the distance is hypot(1,1)≈1.414.
double pointSegmentDistance(Pt q, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}
}  // namespace

CrossingPolygon::CrossingPolygon(std::span<const double> xy) {
  p_.reserve(xy.size() / 2);
  // A trailing odd coordinate is dropped.
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) p_.push_back({xy[i], xy[i + 1]});
  for (const Pt& p : p_) box_.add(p.x, p.y);
}

CrossingPolygon::CrossingPolygon(std::vector<Pt> points) : p_(std::move(points)) {
  for (const Pt& p : p_) box_.add(p.x, p.y);
}

bool CrossingPolygon::contains(Pt q) const {
  if (p_.empty() || q.x < box_.x0 || q.x > box_.x1 || q.y < box_.y0 || q.y > box_.y1) return false;
  bool inside = false;
  // j trails i by one, so the pairs run over every edge, including the closing edge from the last
  // vertex to the first.
  for (std::size_t i = 0, j = p_.size() - 1; i < p_.size(); j = i++) {
    const Pt a = p_[i], b = p_[j];
    // A point on an edge counts as inside before any parity is counted.
    if (orient(a, b, q) == 0 && withinBox(a, b, q)) return true;
    // The half-open test counts a vertex lying on the ray once. It also skips horizontal edges, so
    // the division below never has a zero denominator.
    if ((a.y > q.y) != (b.y > q.y)) {
      const double x = b.x + (q.y - b.y) * (a.x - b.x) / (a.y - b.y);
      // Even-odd rule: each edge crossed to the right of q flips the parity.
      if (q.x < x) inside = !inside;
    }
  }
  return inside;
}

bool CrossingPolygon::segmentMeets(Pt a, Pt b) const {
  if (std::max(a.x, b.x) < box_.x0 || std::min(a.x, b.x) > box_.x1 || std::max(a.y, b.y) < box_.y0 ||
      std::min(a.y, b.y) > box_.y1)
    return false;
  // A segment wholly inside crosses no edge, so one endpoint probe covers that case. If only b is
  // inside, the segment must cross an edge, which the loop finds.
  if (contains(a)) return true;
  for (std::size_t i = 0, j = p_.size() - 1; i < p_.size(); j = i++)
    if (segmentsMeet(a, b, p_[j], p_[i])) return true;
  return false;
}

bool CrossingPolygon::circleMeets(Pt c, double r) const {
  if (p_.empty()) return false;
  // The edge is one connected loop: if it comes nearer than r to the centre
  // somewhere and farther somewhere else, it crosses the circle.
  double nearest = INFINITY, farthest = 0;
  for (std::size_t i = 0, j = p_.size() - 1; i < p_.size(); j = i++) {
    nearest = std::min(nearest, pointSegmentDistance(c, p_[j], p_[i]));
    farthest = std::max(farthest, std::hypot(p_[i].x - c.x, p_[i].y - c.y));
  }
  if (nearest <= r && r <= farthest) return true;
  // Otherwise the circle is wholly inside or wholly outside.
  return contains({c.x + r, c.y});
}

bool CrossingPolygon::arcMeets(Pt c, double r, double start, double end) const {
  const double sweep = sweepOf(start, end);
  if (sweep >= kFullTurn) return circleMeets(c, r);
  if (p_.empty()) return false;
  // If either arc end lies inside, the arc meets the polygon.
  if (contains({c.x + r * std::cos(start), c.y + r * std::sin(start)})) return true;
  if (contains({c.x + r * std::cos(start + sweep), c.y + r * std::sin(start + sweep)})) return true;
  // Otherwise it must cross an edge.
  for (std::size_t i = 0, j = p_.size() - 1; i < p_.size(); j = i++) {
    const Pt a = p_[j], b = p_[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fx = a.x - c.x, fy = a.y - c.y;
    // Substituting a + t(b−a) into |p−c|² = r² gives qa·t² + qb·t + qc = 0.
    const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - r * r;
    // A zero-length edge is a single point. It meets the arc when it lies on the circle within a
    // relative tolerance and its angle past start is within the sweep.
    if (qa == 0) {
      if (std::abs(std::sqrt(fx * fx + fy * fy) - r) <= 1e-12 * std::max(1.0, r) &&
          normalizedAngle(std::atan2(fy, fx) - start) <= sweep)
        return true;
      continue;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) continue;
    const double root = std::sqrt(disc);
    // Only roots with t in [0,1] lie on the edge. A root counts when its angle, taken past start,
    // does not exceed the sweep.
    for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
      if (t < 0 || t > 1) continue;
      const double ang = std::atan2(fy + t * dy, fx + t * dx);
      if (normalizedAngle(ang - start) <= sweep) return true;
    }
  }
  return false;
}

bool CrossingPolygon::ellipseMeets(Pt c, double mx, double my, double ratio, double start,
                                   double end) const {
  // In the frame spanned by the major and minor axis vectors the ellipse is
  // the unit circle; an affine map keeps crossings and insideness.
  const double nx = -my * ratio, ny = mx * ratio;
  const double det = mx * ny - nx * my;
  const double major2 = mx * mx + my * my;
  // A zero major axis makes the ellipse a point, tested as the centre. A flat ellipse (ratio ≤ 0
  // or det near zero) is tested as the full major-axis segment, whatever its start and end.
  if (!(std::abs(det) > 1e-300) || ratio <= 0 || major2 == 0) {
    if (major2 == 0) return contains(c);
    return segmentMeets({c.x - mx, c.y - my}, {c.x + mx, c.y + my});
  }
  std::vector<Pt> local;
  local.reserve(p_.size());
  for (const Pt& p : p_) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    // Cramer's rule solves p−c = u·major + v·minor. For major (2,0) and ratio 0.5, the minor is
    // (0,1) and det=2; the point c+(2,0) maps to (1,0), on the unit circle.
    local.push_back({(dx * ny - nx * dy) / det, (mx * dy - dx * my) / det});
  }
  return CrossingPolygon(std::move(local)).arcMeets({0, 0}, 1, start, end);
}

bool CrossingPolygon::bandMeets(Pt a, Pt b, double width) const {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  // A non-positive or NaN width, or a zero-length segment, falls back to the bare segment.
  if (!(width > 0) || len == 0) return segmentMeets(a, b);
  // Half-width offset perpendicular to a-b. For a=(0,0), b=(4,0), width 2: the offset is (0,1),
  // giving corners (0,1), (4,1), (4,−1), (0,−1).
  const double ox = -dy / len * width / 2, oy = dx / len * width / 2;
  const Pt q[4] = {{a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}, {b.x - ox, b.y - oy}, {a.x - ox, a.y - oy}};
  for (int i = 0; i < 4; ++i)
    if (segmentMeets(q[i], q[(i + 1) % 4])) return true;
  // No band edge meets the polygon: either they are apart or the polygon lies
  // wholly inside the band.
  return !p_.empty() && CrossingPolygon(std::vector<Pt>(q, q + 4)).contains(p_[0]);
}

bool CrossingPolygon::meets(const Drawing& drawing, std::uint32_t id) const {
  switch (drawing.type(id)) {
    case EntityType::Circle: {
      const CircleData c = drawing.circle(id);
      return circleMeets({c.x, c.y}, c.radius);
    }
    case EntityType::Ellipse: {
      const EllipseData e = drawing.ellipse(id);
      return ellipseMeets({e.x, e.y}, e.majorX, e.majorY, e.ratio, e.start, e.end);
    }
    case EntityType::Polyline: {
      PolylineData p = drawing.polyline(id);
      std::vector<double> flat;
      if (!p.bulges.empty()) {
        // Arcs judged on chords a thousandth of the outline's size close to them.
        const QRectF b = drawing.entityBounds(id);
        flat = flattenBulges(p.vertices, p.bulges, p.closed, std::max(b.width(), b.height()) * 1e-3);
        p.vertices = flat;
      }
      const std::size_t n = p.vertices.size() / 2;
      if (n == 0) return false;
      auto vertex = [&](std::size_t k) { return Pt{p.vertices[2 * k], p.vertices[2 * k + 1]}; };
      // A single vertex is tested as a point; its width is ignored.
      if (n == 1) return contains(vertex(0));
      for (std::size_t k = 0; k + 1 < n; ++k)
        if (bandMeets(vertex(k), vertex(k + 1), p.constantWidth)) return true;
      // The closing segment is tested only for closed polylines with three or more vertices, so a
      // closed two-vertex polyline is not tested twice on the same segment.
      return p.closed && n > 2 && bandMeets(vertex(n - 1), vertex(0), p.constantWidth);
    }
    case EntityType::Line: {
      const LineData l = drawing.line(id);
      return segmentMeets({l.x1, l.y1}, {l.x2, l.y2});
    }
    case EntityType::Arc: {
      const ArcData a = drawing.arc(id);
      return arcMeets({a.x, a.y}, a.radius, a.startAngle, a.endAngle);
    }
  }
  // Any type not handled above never meets.
  return false;
}

}  // namespace parvel::cad
