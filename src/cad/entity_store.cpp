/*
 * Geometry helpers for the entity store: angles folded into one turn, axis-aligned bounding boxes
 * for ellipses, arcs and polylines with width, conversion of a polyline bulge into a centred arc,
 * and flattening of bulged segments into points. The arc and ellipse code measures angles
 * counter-clockwise from start over a sweep taken from sweepOf, and the bulge code turns segments
 * into arcs for arcBounds. EntityStore's bytes and clear each go over the same member containers.
 */
#include "entity_store.h"

#include <algorithm>

namespace parvel::cad {

// Maps any angle into [0, kFullTurn). fmod keeps the sign of a, so a negative result is moved up
// by one turn. A tiny negative remainder can round to exactly kFullTurn when added, and is then
// set to 0.
double normalizedAngle(double a) {
  if (a >= 0 && a < kFullTurn) return a;
  a = std::fmod(a, kFullTurn);
  if (a < 0) a += kFullTurn;
  if (a >= kFullTurn) a = 0;
  return a;
}

double sweepOf(double start, double end) {
  if (end - start >= kFullTurn) return kFullTurn;
  const double s = normalizedAngle(end - start);
  return s == 0 ? kFullTurn : s;
}

namespace {
// True when t lies within sweep counter-clockwise of start.
bool inSweep(double t, double start, double sweep) { return normalizedAngle(t - start) <= sweep; }
}  // namespace

Box ellipseBounds(double cx, double cy, double mx, double my, double ratio, double start, double end) {
  // Point(t) = C + M cos t + m sin t with m the minor axis vector.
  const double nx = -my * ratio, ny = mx * ratio;
  const double sweep = sweepOf(start, end);
  if (sweep >= kFullTurn) {
    // The x extreme of cx + mx cos t + nx sin t is the length of (mx, nx); the y extreme uses (my,
    // ny) in the same way.
    const double hx = std::sqrt(mx * mx + nx * nx), hy = std::sqrt(my * my + ny * ny);
    return {cx - hx, cy - hy, cx + hx, cy + hy};
  }
  Box b = Box::empty();
  auto addAt = [&](double t) { b.add(cx + mx * std::cos(t) + nx * std::sin(t), cy + my * std::cos(t) + ny * std::sin(t)); };
  addAt(start);
  addAt(start + sweep);
  // x'(t) is zero where tan t = nx/mx, at tx and tx + π, and y'(t) likewise at ty. Only those
  // inside the sweep can lie beyond the endpoints.
  const double tx = std::atan2(nx, mx), ty = std::atan2(ny, my);
  for (double t : {tx, tx + M_PI, ty, ty + M_PI})
    if (inSweep(t, start, sweep)) addAt(t);
  return b;
}

// Box of the endpoints plus each axis-extreme point the sweep reaches. For the arc from 0 to π,
// the points at 0, π/2 and π give (cx-r, cy) to (cx+r, cy+r).
Box arcBounds(double cx, double cy, double r, double start, double end) {
  const double sweep = sweepOf(start, end);
  if (sweep >= kFullTurn) return {cx - r, cy - r, cx + r, cy + r};
  Box b = Box::empty();
  b.add(cx + r * std::cos(start), cy + r * std::sin(start));
  b.add(cx + r * std::cos(start + sweep), cy + r * std::sin(start + sweep));
  if (inSweep(0, start, sweep)) b.add(cx + r, cy);
  if (inSweep(M_PI / 2, start, sweep)) b.add(cx, cy + r);
  if (inSweep(M_PI, start, sweep)) b.add(cx - r, cy);
  if (inSweep(3 * M_PI / 2, start, sweep)) b.add(cx, cy - r);
  return b;
}

// Bulges are ignored here. A width of zero or less, or fewer than one whole vertex, gives the bare
// vertex box.
Box polylineBounds(std::span<const double> v, double width) {
  Box b = Box::empty();
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) b.add(v[i], v[i + 1]);
  if (width <= 0 || b.isEmpty()) return b;
  const double h = width / 2;
  // Two vertices (0,0) to (10,0) with width 2 give exactly (0,-1) to (10,1), where padding would
  // give (-1,-1) to (11,1). Zero-length bands fall through to padding.
  if (v.size() == 4) {
    // One straight band (a bar dot): its four corners exactly.
    const double dx = v[2] - v[0], dy = v[3] - v[1];
    const double len = std::hypot(dx, dy);
    if (len > 0) {
      const double ox = -dy / len * h, oy = dx / len * h;
      Box r = Box::empty();
      r.add(v[0] + ox, v[1] + oy);
      r.add(v[0] - ox, v[1] - oy);
      r.add(v[2] + ox, v[3] + oy);
      r.add(v[2] - ox, v[3] - oy);
      return r;
    }
  }
  // Padding by half the width on every side contains each band's corners, but may be larger than
  // the drawn shape.
  return {b.x0 - h, b.y0 - h, b.x1 + h, b.y1 + h};
}

// Fills arc and returns true for a finite, nonzero bulge on a chord of nonzero length; otherwise
// arc is left as it was. Bulge 1 from (0,0) to (2,0) gives off 0, centre (1,0), r = 2×2/4 = 1, and
// start π, end 0: a half turn passing below the chord.
bool bulgeArc(double ax, double ay, double bx, double by, double bulge, BulgeArc& arc) {
  const double dx = bx - ax, dy = by - ay;
  const double chord = std::hypot(dx, dy);
  if (bulge == 0 || !std::isfinite(bulge) || chord == 0) return false;
  // Angle 4 atan(bulge); the centre lies off the chord's middle by
  // chord (1 - bulge^2) / (4 bulge), to the left for a positive bulge.
  const double off = (1 - bulge * bulge) / (4 * bulge);
  arc.cx = (ax + bx) / 2 - dy * off;
  arc.cy = (ay + by) / 2 + dx * off;
  arc.r = chord * (1 + bulge * bulge) / (4 * std::abs(bulge));
  const double sa = std::atan2(ay - arc.cy, ax - arc.cx), sb = std::atan2(by - arc.cy, bx - arc.cx);
  // Counter-clockwise from start to end: a clockwise arc runs from b to a.
  arc.start = normalizedAngle(bulge > 0 ? sa : sb);
  arc.end = normalizedAngle(bulge > 0 ? sb : sa);
  return true;
}

// A segment runs from each vertex to the next; closed adds a segment from the last vertex back to
// the first. Segments with no bulge entry, or with a bulge that bulgeArc rejects, add only their
// vertices.
Box polylineBounds(std::span<const double> v, std::span<const double> bulges, bool closed, double width) {
  const std::size_t n = v.size() / 2;
  Box b = Box::empty();
  for (std::size_t k = 0; k < n; ++k) {
    b.add(v[2 * k], v[2 * k + 1]);
    // n marks "no next vertex" for the last vertex of an open polyline.
    const std::size_t next = k + 1 < n ? k + 1 : (closed ? 0 : n);
    if (next == n || k >= bulges.size()) continue;
    BulgeArc a;
    if (bulgeArc(v[2 * k], v[2 * k + 1], v[2 * next], v[2 * next + 1], bulges[k], a))
      b.add(arcBounds(a.cx, a.cy, a.r, a.start, a.end));
  }
  if (width <= 0 || b.isEmpty()) return b;
  const double h = width / 2;
  return {b.x0 - h, b.y0 - h, b.x1 + h, b.y1 + h};
}

// Output starts with each vertex, followed by its arc's interior points; the arc's end point is
// the next vertex, or for the closing segment the first vertex already written. A trailing odd
// value in v is ignored.
std::vector<double> flattenBulges(std::span<const double> v, std::span<const double> bulges, bool closed,
                                  double tolerance) {
  const std::size_t n = v.size() / 2;
  std::vector<double> out;
  out.reserve(v.size());
  for (std::size_t k = 0; k < n; ++k) {
    const double ax = v[2 * k], ay = v[2 * k + 1];
    out.push_back(ax);
    out.push_back(ay);
    const std::size_t next = k + 1 < n ? k + 1 : (closed ? 0 : n);
    if (next == n || k >= bulges.size()) continue;
    BulgeArc a;
    if (!bulgeArc(ax, ay, v[2 * next], v[2 * next + 1], bulges[k], a)) continue;
    const double theta = 4 * std::atan(bulges[k]);
    // The angle step whose chord strays from the arc by tolerance: r(1 - cos(step/2)) = tolerance.
    // For r 10 and tolerance 0.01, the step is about 0.0894. A tolerance above 2r clamps to
    // acos(-1), giving a step of one full turn.
    const double step = 2 * std::acos(std::max(-1.0, 1 - tolerance / std::max(a.r, 1e-300)));
    // A half turn at step 0.0894 needs ceil(35.1) = 36 pieces, so 35 interior points. The count is
    // kept between 2 and 4096.
    const int pieces = int(std::clamp(std::ceil(std::abs(theta) / std::max(step, 1e-9)), 2.0, 4096.0));
    const double s0 = std::atan2(ay - a.cy, ax - a.cx);
    // theta keeps the bulge's sign, so a negative bulge steps clockwise from a.
    for (int i = 1; i < pieces; ++i) {
      const double t = s0 + theta * i / pieces;
      out.push_back(a.cx + a.r * std::cos(t));
      out.push_back(a.cy + a.r * std::sin(t));
    }
  }
  return out;
}

// Lists the same containers as clear; a member missing from either is not counted or not cleared.
std::size_t EntityStore::bytes() const {
  return entries.bytes() + circles.bytes() + ellipses.bytes() + axisEllipses.bytes() +
         axisEllipseMajor.bytes() + lines.bytes() + arcs.bytes() + polylines.bytes() + vertices.bytes() +
         segments.bytes() + segmentWidth.bytes() + wideSegmentWidth.bytes() + z.bytes() + ellipseStart.bytes() + ellipseEnd.bytes();
}

void EntityStore::clear() {
  entries.clear();
  circles.clear();
  ellipses.clear();
  axisEllipses.clear();
  axisEllipseMajor.clear();
  lines.clear();
  arcs.clear();
  polylines.clear();
  vertices.clear();
  segments.clear();
  segmentWidth.clear();
  for (SparseValues* s : {&wideSegmentWidth, &z, &ellipseStart, &ellipseEnd}) s->clear();
}

}  // namespace parvel::cad
