#include "dot_edits.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "drawing.h"
#include "entity_store.h"

namespace parvel::cad {

namespace {

// Full-precision angles (not the polygon primitive's shortened constants):
// the polygon's centre is then the circle's to the last digit, and turning
// it back into a circle gives the circle again.
constexpr double kPi = M_PI;
constexpr double kTwoPi = 2 * M_PI;

// Where a dot is and how far it reaches: the smallest circle about its
// centre that holds its whole outline (width included).
struct Reach {
  double x, y, r;
};

bool isBulgedPolyline(const PolylineData& p) {
  return std::any_of(p.bulges.begin(), p.bulges.end(), [](double b) { return b != 0; });
}

std::optional<Reach> reachOf(const Drawing& d, std::uint32_t id) {
  switch (d.type(id)) {
    case EntityType::Circle: {
      const CircleData c = d.circle(id);
      return Reach{c.x, c.y, c.radius};
    }
    case EntityType::Ellipse: {
      const EllipseData e = d.ellipse(id);
      return Reach{e.x, e.y, std::hypot(e.majorX, e.majorY)};
    }
    case EntityType::Polyline: {
      const PolylineData p = d.polyline(id);
      const std::size_t n = p.vertices.size() / 2;
      if (n == 0) return std::nullopt;
      if (isBulgedPolyline(p)) {
        const QRectF b = d.entityBounds(id);
        return Reach{b.center().x(), b.center().y(), std::hypot(b.width(), b.height()) / 2};
      }
      // The vertex mean is the centre of a regular polygon, a rectangle and a bar.
      const std::size_t m = p.closed || n != 2 ? n : 2;
      double cx = 0, cy = 0;
      for (std::size_t k = 0; k < m; ++k) {
        cx += p.vertices[2 * k];
        cy += p.vertices[2 * k + 1];
      }
      cx /= double(m);
      cy /= double(m);
      double r = 0;
      for (std::size_t k = 0; k < n; ++k)
        r = std::max(r, std::hypot(p.vertices[2 * k] - cx, p.vertices[2 * k + 1] - cy));
      return Reach{cx, cy, r + p.constantWidth / 2};
    }
    case EntityType::Line:
    case EntityType::Arc: return std::nullopt;  // not dots
  }
  return std::nullopt;
}

// The entity scaled about (cx, cy) and moved by (dx, dy), in its place.
bool replaceTransformed(Drawing& d, std::uint32_t id, double cx, double cy, double f, double dx, double dy) {
  switch (d.type(id)) {
    case EntityType::Circle: {
      const CircleData c = d.circle(id);
      d.replaceWithCircle(id, cx + (c.x - cx) * f + dx, cy + (c.y - cy) * f + dy, c.radius * f);
      return true;
    }
    case EntityType::Ellipse: {
      EllipseData e = d.ellipse(id);
      e.x = cx + (e.x - cx) * f + dx;
      e.y = cy + (e.y - cy) * f + dy;
      e.majorX *= f;
      e.majorY *= f;
      d.replaceWithEllipse(id, e);
      return true;
    }
    case EntityType::Polyline: {
      const PolylineData p = d.polyline(id);
      thread_local std::vector<double> v;
      v.assign(p.vertices.begin(), p.vertices.end());
      for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
        v[k] = cx + (v[k] - cx) * f + dx;
        v[k + 1] = cy + (v[k + 1] - cy) * f + dy;
      }
      d.replaceWithPolyline(id, v, p.bulges, p.closed, p.constantWidth * f);
      return true;
    }
    default: return false;
  }
}

// The dots of an area on a uniform grid, for the nearest-neighbour questions
// of moving and growing dots. Dots stay in the cell of their first place;
// searches widen by the farthest any dot has moved or grown since.
class DotField {
 public:
  DotField(const Drawing& d, const QRectF& area, double largestReach) {
    d.query(area, [&](std::uint32_t id) {
      const std::optional<Reach> r = reachOf(d, id);
      // Outlines far larger than a dot (a plate's border) are not neighbours.
      if (r && r->r <= 4 * largestReach) {
        dots_.push_back({r->x, r->y, r->r, id});
        largest_ = std::max(largest_, r->r);
      }
    });
    cell_ = std::max(largestReach * 2, 1e-9);
    if (dots_.empty()) return;
    double x0 = dots_[0].x, y0 = dots_[0].y, x1 = x0, y1 = y0;
    for (const Dot& p : dots_) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    // About two dots a cell on a dense plate, never more cells than dots.
    const double area2 = std::max((x1 - x0) * (y1 - y0), 1e-300);
    cell_ = std::max(cell_, std::sqrt(area2 / double(dots_.size()) * 2));
    ox_ = x0;
    oy_ = y0;
    nx_ = int(std::min(1e6, std::floor((x1 - x0) / cell_) + 1));
    ny_ = int(std::min(1e6, std::floor((y1 - y0) / cell_) + 1));
    start_.assign(std::size_t(nx_) * std::size_t(ny_) + 1, 0);
    for (const Dot& p : dots_) ++start_[cellOf(p.x, p.y) + 1];
    std::partial_sum(start_.begin(), start_.end(), start_.begin());
    order_.resize(dots_.size());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::uint32_t i = 0; i < dots_.size(); ++i) order_[fill[cellOf(dots_[i].x, dots_[i].y)]++] = i;
  }

  struct Dot {
    double x, y, r;
    std::uint32_t id;
  };
  std::vector<Dot>& dots() { return dots_; }

  // The smallest edge-to-edge distance from dot i to any other dot, looking
  // no farther than `range` from its centre (and the least any farther dot
  // can have). The search starts close and widens only while it must.
  double freeSpace(std::uint32_t i, double range) const {
    const Dot& a = dots_[i];
    double reach = std::min(range, a.r + 2 * largest_);
    while (true) {
      double best = INFINITY;
      forNear(a.x, a.y, reach + drift_, [&](std::uint32_t j) {
        if (j == i) return;
        const Dot& b = dots_[j];
        const double dx = b.x - a.x, dy = b.y - a.y;
        best = std::min(best, std::sqrt(dx * dx + dy * dy) - a.r - b.r);
      });
      const double beyond = reach - a.r - largest_;  // nothing outside comes nearer
      if (best <= beyond || reach >= range) return std::min(best, beyond);
      reach = std::min(range, 2 * reach);
    }
  }
  void moved(std::uint32_t i, double x, double y, double r) {
    Dot& a = dots_[i];
    drift_ = std::max(drift_, std::hypot(x - homes_[i].first, y - homes_[i].second));
    largest_ = std::max(largest_, r);
    a.x = x;
    a.y = y;
    a.r = r;
  }
  void rememberHomes() {
    homes_.resize(dots_.size());
    for (std::size_t i = 0; i < dots_.size(); ++i) homes_[i] = {dots_[i].x, dots_[i].y};
  }

 private:
  std::size_t cellOf(double x, double y) const {
    const int cx = std::clamp(int(std::floor((x - ox_) / cell_)), 0, nx_ - 1);
    const int cy = std::clamp(int(std::floor((y - oy_) / cell_)), 0, ny_ - 1);
    return std::size_t(cy) * std::size_t(nx_) + std::size_t(cx);
  }
  template <class F>
  void forNear(double x, double y, double reach, F&& visit) const {
    if (dots_.empty()) return;
    const int cx0 = std::clamp(int(std::floor((x - reach - ox_) / cell_)), 0, nx_ - 1);
    const int cx1 = std::clamp(int(std::floor((x + reach - ox_) / cell_)), 0, nx_ - 1);
    const int cy0 = std::clamp(int(std::floor((y - reach - oy_) / cell_)), 0, ny_ - 1);
    const int cy1 = std::clamp(int(std::floor((y + reach - oy_) / cell_)), 0, ny_ - 1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        const std::size_t c = std::size_t(cy) * std::size_t(nx_) + std::size_t(cx);
        for (std::uint32_t k = start_[c]; k < start_[c + 1]; ++k) visit(order_[k]);
      }
  }

  std::vector<Dot> dots_;
  std::vector<std::pair<double, double>> homes_;
  std::vector<std::uint32_t> start_, order_;
  double cell_ = 1, ox_ = 0, oy_ = 0, drift_ = 0, largest_ = 0;
  int nx_ = 1, ny_ = 1;
};

// Closed polygon offset by `by` (positive: outward) with mitred corners.
std::vector<double> offsetPolygon(std::span<const double> v, double by) {
  const std::size_t n = v.size() / 2;
  double area = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = (k + 1) % n;
    area += v[2 * k] * v[2 * j + 1] - v[2 * j] * v[2 * k + 1];
  }
  const double sense = area >= 0 ? 1 : -1;  // counter-clockwise: outward is to the right
  std::vector<double> out;
  out.reserve(2 * n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t prev = (k + n - 1) % n, next = (k + 1) % n;
    const double ax = v[2 * prev], ay = v[2 * prev + 1], bx = v[2 * k], by2 = v[2 * k + 1];
    const double cx = v[2 * next], cy = v[2 * next + 1];
    double e1x = bx - ax, e1y = by2 - ay, e2x = cx - bx, e2y = cy - by2;
    const double l1 = std::hypot(e1x, e1y), l2 = std::hypot(e2x, e2y);
    if (l1 == 0 || l2 == 0) {
      out.push_back(bx);
      out.push_back(by2);
      continue;
    }
    e1x /= l1, e1y /= l1, e2x /= l2, e2y /= l2;
    const double n1x = e1y * sense, n1y = -e1x * sense, n2x = e2y * sense, n2y = -e2x * sense;
    // The mitre point: along the normals' bisector, by / cos(half the turn).
    const double mx = n1x + n2x, my = n1y + n2y;
    const double cosHalf2 = (mx * mx + my * my) / 2;  // = 1 + n1.n2 = 2 cos^2(half)
    if (cosHalf2 < 1e-12) {
      out.push_back(bx + n1x * by);
      out.push_back(by2 + n1y * by);
      continue;
    }
    out.push_back(bx + mx * by / cosHalf2);
    out.push_back(by2 + my * by / cosHalf2);
  }
  return out;
}

// The inner outline of a band is real only when every edge keeps its direction.
bool keepsEdgeDirections(std::span<const double> from, std::span<const double> to) {
  const std::size_t n = from.size() / 2;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = (k + 1) % n;
    const double ax = from[2 * j] - from[2 * k], ay = from[2 * j + 1] - from[2 * k + 1];
    const double bx = to[2 * j] - to[2 * k], by = to[2 * j + 1] - to[2 * k + 1];
    if (ax * bx + ay * by <= 0) return false;
  }
  return true;
}

}  // namespace

EditCount solidToHollowRectangles(Drawing& d, std::span<const std::uint32_t> ids) {
  EditCount n;
  for (std::uint32_t id : ids) {
    if (d.isErased(id) || d.type(id) != EntityType::Polyline) {
      ++n.skipped;
      continue;
    }
    const PolylineData p = d.polyline(id);
    const std::size_t count = p.vertices.size() / 2;
    const double w = p.constantWidth;
    if (!(w > 0) || isBulgedPolyline(p)) {
      ++n.skipped;
      continue;
    }
    if (count == 2 && !p.closed) {
      const double ax = p.vertices[0], ay = p.vertices[1], bx = p.vertices[2], by = p.vertices[3];
      const double len = std::hypot(bx - ax, by - ay);
      if (len == 0) {
        ++n.skipped;
        continue;
      }
      const double ox = -(by - ay) / len * w / 2, oy = (bx - ax) / len * w / 2;
      const double outline[] = {ax - ox, ay - oy, bx - ox, by - oy, bx + ox, by + oy, ax + ox, ay + oy};
      d.replaceWithPolyline(id, outline, {}, true, 0);
      ++n.changed;
      continue;
    }
    if (!p.closed || count < 3) {
      ++n.skipped;
      continue;
    }
    const std::vector<double> outer = offsetPolygon(p.vertices, w / 2);
    const std::vector<double> inner = offsetPolygon(p.vertices, -w / 2);
    d.replaceWithPolyline(id, outer, {}, true, 0);
    if (keepsEdgeDirections(p.vertices, inner)) d.addPolyline(inner, p.z, true, 0);
    ++n.changed;
  }
  return n;
}

EditCount circlesToPolygons(Drawing& d, std::span<const std::uint32_t> ids, int sides, double startDegrees) {
  EditCount n;
  std::vector<double> v(std::size_t(std::max(sides, 0)) * 2);
  for (std::uint32_t id : ids) {
    double cx, cy, mx, my, ratio;
    const EntityType t = d.isErased(id) ? EntityType::Line : d.type(id);
    if (t == EntityType::Circle) {
      const CircleData c = d.circle(id);
      cx = c.x, cy = c.y, mx = c.radius, my = 0, ratio = 1;
    } else if (t == EntityType::Ellipse) {
      const EllipseData e = d.ellipse(id);
      if (sweepOf(e.start, e.end) < kFullTurn) {  // an elliptical arc is no dot
        ++n.skipped;
        continue;
      }
      cx = e.x, cy = e.y, mx = e.majorX, my = e.majorY, ratio = e.ratio;
    } else {
      ++n.skipped;
      continue;
    }
    if (sides < 3 || (mx == 0 && my == 0)) {
      ++n.skipped;
      continue;
    }
    // Minor axis: the major turned a quarter and scaled by the ratio.
    const double nx = -my * ratio, ny = mx * ratio;
    for (int k = 0; k < sides; ++k) {
      const double a = startDegrees * kPi / 180 + k * kTwoPi / sides;
      const double c = std::cos(a), s = std::sin(a);
      v[2 * std::size_t(k)] = cx + c * mx + s * nx;
      v[2 * std::size_t(k) + 1] = cy + c * my + s * ny;
    }
    d.replaceWithPolyline(id, v, {}, true, 0);
    ++n.changed;
  }
  return n;
}

EditCount polygonsToCircles(Drawing& d, std::span<const std::uint32_t> ids) {
  EditCount n;
  for (std::uint32_t id : ids) {
    if (d.isErased(id) || d.type(id) != EntityType::Polyline) {
      ++n.skipped;
      continue;
    }
    const PolylineData p = d.polyline(id);
    const std::size_t count = p.vertices.size() / 2;
    if (!p.closed || count < 3 || isBulgedPolyline(p) || p.constantWidth != 0) {
      ++n.skipped;
      continue;
    }
    double cx = 0, cy = 0;
    for (std::size_t k = 0; k < count; ++k) {
      cx += p.vertices[2 * k];
      cy += p.vertices[2 * k + 1];
    }
    cx /= double(count);
    cy /= double(count);
    double rMin = INFINITY, rMax = 0, rSum = 0, sMin = INFINITY, sMax = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t j = (k + 1) % count;
      const double r = std::hypot(p.vertices[2 * k] - cx, p.vertices[2 * k + 1] - cy);
      const double s = std::hypot(p.vertices[2 * j] - p.vertices[2 * k], p.vertices[2 * j + 1] - p.vertices[2 * k + 1]);
      rMin = std::min(rMin, r), rMax = std::max(rMax, r), rSum += r;
      sMin = std::min(sMin, s), sMax = std::max(sMax, s);
    }
    // Regular: every vertex as far from the centre and every side as long,
    // to the digits a drawing file keeps.
    constexpr double kTolerance = 1e-6;
    if (!(rMax > 0) || rMax - rMin > kTolerance * rMax || sMax - sMin > kTolerance * sMax) {
      ++n.skipped;
      continue;
    }
    d.replaceWithCircle(id, cx, cy, rSum / double(count));
    ++n.changed;
  }
  return n;
}

EditCount circlesToFilledDots(Drawing& d, std::span<const std::uint32_t> ids) {
  EditCount n;
  static constexpr double kHalfCircles[] = {1.0, 1.0};
  for (std::uint32_t id : ids) {
    if (d.isErased(id) || d.type(id) != EntityType::Circle) {
      ++n.skipped;
      continue;
    }
    const CircleData c = d.circle(id);
    if (!(c.radius > 0)) {
      ++n.skipped;
      continue;
    }
    // The centre line is the circle of half the radius; a width of the radius
    // then covers the disc from its centre to its edge.
    const double h = c.radius / 2;
    const double v[] = {c.x - h, c.y, c.x + h, c.y};
    d.replaceWithPolyline(id, v, kHalfCircles, true, c.radius);
    ++n.changed;
  }
  return n;
}

EditCount filledDotsToCircles(Drawing& d, std::span<const std::uint32_t> ids) {
  EditCount n;
  for (std::uint32_t id : ids) {
    if (d.isErased(id) || d.type(id) != EntityType::Polyline) {
      ++n.skipped;
      continue;
    }
    const PolylineData p = d.polyline(id);
    const bool halves = p.vertices.size() == 4 && p.closed && p.bulges.size() == 2 &&
                        std::abs(p.bulges[0]) == 1 && p.bulges[0] == p.bulges[1];
    const double chord = halves ? std::hypot(p.vertices[2] - p.vertices[0], p.vertices[3] - p.vertices[1]) : 0;
    // Filled: the band reaches the centre (a ring with a hole is no dot).
    if (!halves || !(chord > 0) || p.constantWidth < chord * (1 - 1e-9)) {
      ++n.skipped;
      continue;
    }
    d.replaceWithCircle(id, (p.vertices[0] + p.vertices[2]) / 2, (p.vertices[1] + p.vertices[3]) / 2,
                        (chord + p.constantWidth) / 2);
    ++n.changed;
  }
  return n;
}

EditCount jitterDots(Drawing& d, std::span<const std::uint32_t> ids, const JitterOptions& o) {
  EditCount n;
  std::vector<std::uint32_t> selected;
  QRectF area;
  double largest = 0;
  for (std::uint32_t id : ids) {
    const std::optional<Reach> r = d.isErased(id) ? std::nullopt : reachOf(d, id);
    if (!r) {
      ++n.skipped;
      continue;
    }
    selected.push_back(id);
    largest = std::max(largest, r->r);
    area = area.united(QRectF(r->x - r->r, r->y - r->r, 2 * r->r, 2 * r->r).normalized());
  }
  if (selected.empty()) return n;
  const double factor = std::clamp(o.factor, 0.0, 1.0);
  const double gap = std::max(o.minGap, 0.0);
  const double range = 8 * largest + gap;
  DotField field(d, area.adjusted(-range, -range, range, range), largest);
  field.rememberHomes();
  std::vector<std::uint32_t> toMove;
  {
    std::vector<std::uint32_t> sorted(selected);
    std::sort(sorted.begin(), sorted.end());
    auto& dots = field.dots();
    for (std::uint32_t i = 0; i < dots.size(); ++i)
      if (std::binary_search(sorted.begin(), sorted.end(), dots[i].id)) toMove.push_back(i);
  }
  std::mt19937_64 random(o.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::shuffle(toMove.begin(), toMove.end(), random);
  for (std::uint32_t i : toMove) {
    auto& a = field.dots()[i];
    // The room the dot has before it would come closer than the gap to its
    // nearest neighbour as they stand now; moving less keeps every gap.
    const double room = field.freeSpace(i, a.r + range) - gap;
    const double len = room > 0 ? factor * room * std::sqrt(unit(random)) : 0;
    const double angle = unit(random) * 2 * M_PI;
    const double dx = len * std::cos(angle), dy = len * std::sin(angle);
    if (len > 0 && (dx != 0 || dy != 0)) {
      replaceTransformed(d, a.id, a.x, a.y, 1, dx, dy);
      field.moved(i, a.x + dx, a.y + dy, a.r);
    }
    ++n.changed;
  }
  return n;
}

EditCount brightenDarkZone(Drawing& d, CadPoint centre, double radius, double factor) {
  EditCount n;
  if (!(radius > 0) || !(factor > 0)) return n;
  const QRectF zone(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
  double largest = 0;
  d.query(zone, [&](std::uint32_t id) {
    if (const std::optional<Reach> r = reachOf(d, id)) largest = std::max(largest, r->r);
  });
  if (largest == 0) return n;
  const double range = 8 * largest;
  DotField field(d, zone.adjusted(-range, -range, range, range), largest);
  field.rememberHomes();
  std::vector<std::pair<double, std::uint32_t>> inside;
  for (std::uint32_t i = 0; i < field.dots().size(); ++i) {
    const auto& a = field.dots()[i];
    const double dist = std::hypot(a.x - centre.x, a.y - centre.y);
    if (dist < radius) inside.push_back({dist, i});
  }
  // From the centre out: the dots that should grow most choose first.
  std::sort(inside.begin(), inside.end());
  for (const auto& [dist, i] : inside) {
    auto& a = field.dots()[i];
    const double t = dist / radius;
    const double wanted = 1 + (factor - 1) * (1 + std::cos(M_PI * t)) / 2;
    double f = wanted;
    if (f > 1 && a.r > 0) {
      // Half the free space at most, so the neighbour can grow too and no
      // two dots ever touch.
      const double room = field.freeSpace(i, a.r + range);
      f = room > 0 ? std::min(wanted, 1 + room / 2 / a.r) : 1;
    }
    if (f != 1) {
      replaceTransformed(d, a.id, a.x, a.y, f, 0, 0);
      field.moved(i, a.x, a.y, a.r * f);
      ++n.changed;
    }
  }
  return n;
}

EditCount scaleDots(Drawing& d, std::span<const std::uint32_t> ids, double factor) {
  EditCount n;
  for (std::uint32_t id : ids) {
    const std::optional<Reach> r = d.isErased(id) || !(factor > 0) ? std::nullopt : reachOf(d, id);
    if (!r) {
      ++n.skipped;
      continue;
    }
    replaceTransformed(d, id, r->x, r->y, factor, 0, 0);
    ++n.changed;
  }
  return n;
}

EditCount removeDimensions(Drawing&) {
  // The drawing keeps no dimension entities yet: a file's dimensions are
  // skipped when it is read, so there is nothing to remove.
  return {};
}

}  // namespace parvel::cad
