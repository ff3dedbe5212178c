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

struct CircleRec { double x, y, radius; };
struct EllipseRec { double x, y, majorX, majorY, ratio; };
struct LineRec { double x1, y1, z1, x2, y2, z2; };
struct ArcRec { double x, y, radius, start, end; };
// Vertices live in the vertex pool: block, offset within it, count of points.
struct PolylineRec {
  std::uint32_t block, offset, points;
  std::uint32_t flags;  // bit 0 closed
  double width;
};

// An entry per id: the type in bits 28..30, the per-type index below. Bit 31
// is kept free for an erased flag.
inline constexpr std::uint32_t kIndexMask = (1u << 28) - 1;
inline std::uint32_t makeEntry(EntityType t, std::uint32_t index) {
  return (std::uint32_t(t) << 28) | index;
}
inline EntityType entryType(std::uint32_t e) { return EntityType((e >> 28) & 7u); }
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
  ChunkedArray<LineRec> lines;
  ChunkedArray<ArcRec> arcs;
  ChunkedArray<PolylineRec> polylines;
  VertexPool vertices;
  // z of circles, ellipses, arcs and polylines, only where it is not zero.
  SparseValues circleZ, ellipseZ, arcZ, polylineZ;
  // Partial ellipses only (full ones run 0 .. 2 pi).
  SparseValues ellipseStart, ellipseEnd;

  std::size_t count() const { return entries.size(); }

  std::span<const double> polylineVertices(const PolylineRec& p) const {
    return {vertices.at(p.block, p.offset), std::size_t(p.points) * 2};
  }

  Box bounds(std::uint32_t id) const;
  std::size_t bytes() const;
  void clear();
};

Box ellipseBounds(double cx, double cy, double mx, double my, double ratio, double start, double end);
Box arcBounds(double cx, double cy, double r, double start, double end);
Box polylineBounds(std::span<const double> v, double width);
// Angle (or ellipse parameter) brought into [0, 2 pi).
double normalizedAngle(double a);

inline Box EntityStore::bounds(std::uint32_t id) const {
  const std::uint32_t e = entries[id];
  const std::uint32_t i = entryIndex(e);
  switch (entryType(e)) {
    case EntityType::Circle: {
      const CircleRec& c = circles[i];
      return {c.x - c.radius, c.y - c.radius, c.x + c.radius, c.y + c.radius};
    }
    case EntityType::Ellipse: {
      const EllipseRec& el = ellipses[i];
      return ellipseBounds(el.x, el.y, el.majorX, el.majorY, el.ratio, ellipseStart.get(i, 0),
                           ellipseEnd.get(i, kFullTurn));
    }
    case EntityType::Polyline: {
      const PolylineRec& p = polylines[i];
      return polylineBounds(polylineVertices(p), p.width);
    }
    case EntityType::Line: {
      const LineRec& l = lines[i];
      return {std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2), std::max(l.y1, l.y2)};
    }
    case EntityType::Arc: {
      const ArcRec& a = arcs[i];
      return arcBounds(a.x, a.y, a.radius, a.start, a.end);
    }
  }
  return Box::empty();
}

}  // namespace parvel::cad
