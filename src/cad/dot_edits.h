#pragma once
// The drawing's dot-editing operations on a set of entities: each changes the
// selected dots in place (ids and drawing order stay) and counts what it
// changed and what it had to leave alone. The caller wraps one call in one
// undo step. The command line's prompts are in dot_edit_commands.h.
#include <cstddef>
#include <cstdint>
#include <span>

#include "automation.h"

namespace parvel::cad {

class Drawing;

struct EditCount {
  std::size_t changed = 0;
  std::size_t skipped = 0;  // of a kind the operation does not convert
};

// Wide polylines (two-vertex bars, closed polylines with a constant width)
// become the zero-width outline of the area they covered; a closed band
// that leaves a hole also gets the hole's outline as a new entity.
EditCount solidToHollowRectangles(Drawing& d, std::span<const std::uint32_t> ids);
// Circles and ellipses become closed polygons of `sides` vertices, the first
// at `startDegrees` from the major axis, on the circle (or ellipse) itself.
EditCount circlesToPolygons(Drawing& d, std::span<const std::uint32_t> ids, int sides, double startDegrees);
// Closed polylines of three or more equal sides whose vertices lie equally
// far from their centre become that circumscribed circle.
EditCount polygonsToCircles(Drawing& d, std::span<const std::uint32_t> ids);
// Circles become filled dots: two half-circle arcs with the radius as width.
EditCount circlesToFilledDots(Drawing& d, std::span<const std::uint32_t> ids);
// Filled dots become the circle of their outer edge.
EditCount filledDotsToCircles(Drawing& d, std::span<const std::uint32_t> ids);

struct JitterOptions {
  double factor = 0.3;   // share of each dot's free space it may move
  double minGap = 0.01;  // no two dots come closer than this
  std::uint64_t seed = 0;
};
// Moves each dot by a random offset, keeping its size and every gap.
EditCount jitterDots(Drawing& d, std::span<const std::uint32_t> ids, const JitterOptions& options);
// Grows the dots whose centre lies within `radius` of the centre by a factor
// falling smoothly from `factor` there to 1 at the radius, each held short of
// its neighbours.
EditCount brightenDarkZone(Drawing& d, CadPoint centre, double radius, double factor);
// Scales each dot about its own centre.
EditCount scaleDots(Drawing& d, std::span<const std::uint32_t> ids, double factor);
// Removes every dimension the drawing holds.
EditCount removeDimensions(Drawing& d);

}  // namespace parvel::cad
