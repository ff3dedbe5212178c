#pragma once
// The drawing's entity records, one compact array per entity type, and the
// outline bounds the spatial index is built from. Internal to the drawing;
// see drawing_storage.md.
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "automation.h"
#include "chunked_array.h"

namespace parvel::cad {

inline constexpr double kFullTurn = 6.283185307179586;

struct Box {
  double x0, y0, x1, y1;
  bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  void add(double x, double y) {
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  }
  void add(const Box& b) {
    if (b.x0 < x0) x0 = b.x0;
    if (b.x1 > x1) x1 = b.x1;
    if (b.y0 < y0) y0 = b.y0;
    if (b.y1 > y1) y1 = b.y1;
  }
  static Box empty() { return {INFINITY, INFINITY, -INFINITY, -INFINITY}; }
  bool isEmpty() const { return !(x0 <= x1 && y0 <= y1); }
};

// How an entity is stored: a record array per kind. Besides one general
// kind per entity type, the dot primitives' own shapes get compact kinds
// that hold exactly the same numbers in fewer bytes (see drawing_storage.md).
enum class Kind : std::uint8_t {
  Circle,
  Ellipse,
  Polyline,
  Line,
  Arc,
  EllipseAlongX,  // whole ellipse, major axis (m, 0) with m a 32-bit float
  EllipseAlongY,  // whole ellipse, major axis (0, m) with m a 32-bit float
  Segment,        // open two-vertex polyline
};

inline EntityType publicType(Kind k) {
  static constexpr EntityType types[] = {EntityType::Circle,  EntityType::Ellipse, EntityType::Polyline,
                                         EntityType::Line,    EntityType::Arc,     EntityType::Ellipse,
                                         EntityType::Ellipse, EntityType::Polyline};
  return types[std::size_t(k)];
}

// The value kept as a 32-bit float loses nothing. Sizes arrive from the
// windows as floats, so a dot's half axis or bar width always passes.
inline bool isFloatExact(double v) {
  return std::abs(v) <= 3.4028234663852886e38 && double(float(v)) == v;
}

struct CircleRec { double x, y, radius; };
struct EllipseRec { double x, y, majorX, majorY, ratio; };
// The signed half major axis lies apart, in a float array of the same index.
struct AxisEllipseRec { double x, y, ratio; };
struct LineRec { double x1, y1, z1, x2, y2, z2; };
struct ArcRec { double x, y, radius, start, end; };
// Vertices live in the vertex pool: block, offset within it, count of points.
// With bit 1 set, one bulge per vertex follows the vertices in the pool.
struct PolylineRec {
  std::uint32_t block, offset, points;
  std::uint32_t flags;  // bit 0 closed, bit 1 bulges
  double width;
};
inline constexpr std::uint32_t kPolylineClosed = 1u, kPolylineBulges = 2u;
// x1, y1, x2, y2; the width lies apart (see EntityStore::segmentWidth).
struct SegmentRec { double v[4]; };

// An entry per id: the kind in bits 28..30, the per-kind index below, and
// bit 31 set when the entity is erased (its record stays for undo).
inline constexpr std::uint32_t kIndexMask = (1u << 28) - 1;
inline constexpr std::uint32_t kErased = 1u << 31;
inline bool isErasedEntry(std::uint32_t e) { return (e & kErased) != 0; }
inline std::uint32_t makeEntry(Kind k, std::uint32_t index) { return (std::uint32_t(k) << 28) | index; }
inline Kind entryKind(std::uint32_t e) { return Kind((e >> 28) & 7u); }
inline std::uint32_t entryIndex(std::uint32_t e) { return e & kIndexMask; }

// Polyline vertices in blocks; one polyline never straddles two blocks, so
// its vertices are one contiguous span.
class VertexPool {
 public:
  static constexpr std::size_t kBlock = std::size_t(1) << 16;  // doubles

  // Copies the values and returns where they went.
  std::pair<std::uint32_t, std::uint32_t> append(std::span<const double> values) {
    const std::size_t n = values.size();
    if (blocks_.empty() || used_.back() + n > capacity_.back()) {
      const std::size_t cap = std::max(kBlock, n);
      blocks_.push_back(std::make_unique_for_overwrite<double[]>(cap));
      capacity_.push_back(cap);
      used_.push_back(0);
    }
    const std::uint32_t block = std::uint32_t(blocks_.size() - 1);
    const std::uint32_t offset = std::uint32_t(used_.back());
    std::copy(values.begin(), values.end(), blocks_.back().get() + offset);
    used_.back() += n;
    return {block, offset};
  }
  const double* at(std::uint32_t block, std::uint32_t offset) const {
    return blocks_[block].get() + offset;
  }
  double* at(std::uint32_t block, std::uint32_t offset) { return blocks_[block].get() + offset; }
  void clear() {
    blocks_.clear();
    capacity_.clear();
    used_.clear();
  }
  std::size_t bytes() const {
    std::size_t b = 0;
    for (std::size_t c : capacity_) b += c * sizeof(double);
    return b + blocks_.capacity() * (sizeof(void*) + 2 * sizeof(std::size_t));
  }

 private:
  std::vector<std::unique_ptr<double[]>> blocks_;
  std::vector<std::size_t> capacity_, used_;
};

struct EntityStore {
  ChunkedArray<std::uint32_t> entries;
  ChunkedArray<CircleRec> circles;
  ChunkedArray<EllipseRec> ellipses;
  ChunkedArray<AxisEllipseRec> axisEllipses;
  ChunkedArray<float> axisEllipseMajor;
  ChunkedArray<LineRec> lines;
  ChunkedArray<ArcRec> arcs;
  ChunkedArray<PolylineRec> polylines;
  VertexPool vertices;
  ChunkedArray<SegmentRec> segments;
  // A segment's width as a float; NaN when no float holds it, and the width
  // is then in wideSegmentWidth, keyed by segment index.
  ChunkedArray<float> segmentWidth;
  SparseValues wideSegmentWidth;
  // z of every kind but lines, keyed by id, only where it is not zero.
  SparseValues z;
  // Partial ellipses only (full ones run 0 .. 2 pi), keyed by ellipse index.
  SparseValues ellipseStart, ellipseEnd;

  std::size_t count() const { return entries.size(); }

  std::span<const double> polylineVertices(const PolylineRec& p) const {
    return {vertices.at(p.block, p.offset), std::size_t(p.points) * 2};
  }
  std::span<const double> polylineBulges(const PolylineRec& p) const {
    if (!(p.flags & kPolylineBulges)) return {};
    return {vertices.at(p.block, p.offset) + std::size_t(p.points) * 2, std::size_t(p.points)};
  }

  double widthOfSegment(std::uint32_t i) const {
    const float w = segmentWidth[i];
    return std::isnan(w) ? wideSegmentWidth.get(i) : double(w);
  }
  void setWidthOfSegment(std::uint32_t i, double width) {
    if (isFloatExact(width)) {
      segmentWidth[i] = float(width);
      wideSegmentWidth.set(i, 0);  // drops a wide width held before
    } else {
      segmentWidth[i] = NAN;
      wideSegmentWidth.set(i, width);
    }
  }

  Box bounds(std::uint32_t id) const;
  std::size_t bytes() const;
  void clear();
};

Box ellipseBounds(double cx, double cy, double mx, double my, double ratio, double start, double end);
Box arcBounds(double cx, double cy, double r, double start, double end);
Box polylineBounds(std::span<const double> v, double width);
// A polyline whose segments may bulge: segment k from vertex k to the next
// is an arc whose bulge (the tangent of a quarter of its angle, positive
// counter-clockwise) is bulges[k].
Box polylineBounds(std::span<const double> v, std::span<const double> bulges, bool closed, double width);
// The arc of a bulged segment from a to b: centre, radius, start and end
// angles counter-clockwise. False for a straight segment.
struct BulgeArc { double cx, cy, r, start, end; };
bool bulgeArc(double ax, double ay, double bx, double by, double bulge, BulgeArc& arc);
// Points along a bulged polyline, each arc cut into chords that stray at most
// `tolerance` from it; straight polylines come back as they are.
std::vector<double> flattenBulges(std::span<const double> v, std::span<const double> bulges, bool closed,
                                  double tolerance);
// Angle (or ellipse parameter) brought into [0, 2 pi).
double normalizedAngle(double a);
// Sweep from start to end counter-clockwise; equal ends mean the full turn.
double sweepOf(double start, double end);

inline Box EntityStore::bounds(std::uint32_t id) const {
  const std::uint32_t e = entries[id];
  if (isErasedEntry(e)) return Box::empty();
  const std::uint32_t i = entryIndex(e);
  switch (entryKind(e)) {
    case Kind::Circle: {
      const CircleRec& c = circles[i];
      return {c.x - c.radius, c.y - c.radius, c.x + c.radius, c.y + c.radius};
    }
    case Kind::Ellipse: {
      const EllipseRec& el = ellipses[i];
      return ellipseBounds(el.x, el.y, el.majorX, el.majorY, el.ratio, ellipseStart.get(i, 0),
                           ellipseEnd.get(i, kFullTurn));
    }
    case Kind::EllipseAlongX:
    case Kind::EllipseAlongY: {
      const AxisEllipseRec& el = axisEllipses[i];
      const double major = std::abs(double(axisEllipseMajor[i])), minor = major * el.ratio;
      const bool alongX = entryKind(e) == Kind::EllipseAlongX;
      const double hx = alongX ? major : minor, hy = alongX ? minor : major;
      return {el.x - hx, el.y - hy, el.x + hx, el.y + hy};
    }
    case Kind::Polyline: {
      const PolylineRec& p = polylines[i];
      if (p.flags & kPolylineBulges)
        return polylineBounds(polylineVertices(p), polylineBulges(p), p.flags & kPolylineClosed, p.width);
      return polylineBounds(polylineVertices(p), p.width);
    }
    case Kind::Segment: return polylineBounds(segments[i].v, widthOfSegment(i));
    case Kind::Line: {
      const LineRec& l = lines[i];
      return {std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2), std::max(l.y1, l.y2)};
    }
    case Kind::Arc: {
      const ArcRec& a = arcs[i];
      return arcBounds(a.x, a.y, a.radius, a.start, a.end);
    }
  }
  return Box::empty();
}

}  // namespace parvel::cad
