#include "entity_store.h"

#include <algorithm>

namespace parvel::cad {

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
bool inSweep(double t, double start, double sweep) { return normalizedAngle(t - start) <= sweep; }
}  // namespace

Box ellipseBounds(double cx, double cy, double mx, double my, double ratio, double start, double end) {
  // Point(t) = C + M cos t + m sin t with m the minor axis vector.
  const double nx = -my * ratio, ny = mx * ratio;
  const double sweep = sweepOf(start, end);
  if (sweep >= kFullTurn) {
    const double hx = std::sqrt(mx * mx + nx * nx), hy = std::sqrt(my * my + ny * ny);
    return {cx - hx, cy - hy, cx + hx, cy + hy};
  }
  Box b = Box::empty();
  auto addAt = [&](double t) { b.add(cx + mx * std::cos(t) + nx * std::sin(t), cy + my * std::cos(t) + ny * std::sin(t)); };
  addAt(start);
  addAt(start + sweep);
  const double tx = std::atan2(nx, mx), ty = std::atan2(ny, my);
  for (double t : {tx, tx + M_PI, ty, ty + M_PI})
    if (inSweep(t, start, sweep)) addAt(t);
  return b;
}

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

Box polylineBounds(std::span<const double> v, double width) {
  Box b = Box::empty();
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) b.add(v[i], v[i + 1]);
  if (width <= 0 || b.isEmpty()) return b;
  const double h = width / 2;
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
  return {b.x0 - h, b.y0 - h, b.x1 + h, b.y1 + h};
}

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
