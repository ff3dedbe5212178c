#pragma once
// The crossing-polygon test of selection: does an entity's real outline lie
// inside the polygon or cross its edge? Curves (circles, ellipses, arcs,
// lines, thin polylines) are judged on the curve itself; a polyline with a
// width on its band.
#include <cstdint>
#include <span>
#include <vector>

#include "entity_store.h"

namespace parvel::cad {

class Drawing;

class CrossingPolygon {
 public:
  struct Pt { double x, y; };

  // Flat list x1, y1, x2, y2, ...; the last vertex joins the first.
  explicit CrossingPolygon(std::span<const double> xy);
  explicit CrossingPolygon(std::vector<Pt> points);

  const Box& bounds() const { return box_; }
  bool meets(const Drawing& drawing, std::uint32_t id) const;

  // The polygon's region includes its edge.
  bool contains(Pt q) const;
  bool segmentMeets(Pt a, Pt b) const;
  bool circleMeets(Pt c, double r) const;
  bool arcMeets(Pt c, double r, double start, double end) const;
  bool ellipseMeets(Pt c, double majorX, double majorY, double ratio, double start, double end) const;
  // A wide polyline segment: the band of the given width around a-b.
  bool bandMeets(Pt a, Pt b, double width) const;

 private:
  std::vector<Pt> p_;
  Box box_ = Box::empty();
};

}  // namespace parvel::cad
