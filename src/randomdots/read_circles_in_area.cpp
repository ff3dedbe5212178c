/*
 * Reads a group back by selecting with a square polygon just inside the unit area at the given
 * corner. It keeps the centres of the selected entities that have a radius, relative to the corner
 * and rounded by roundToHundredths.
 */
#include "read_circles_in_area.h"

#include <cmath>

#include "common/numbers.h"

namespace parvel {

namespace {
constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
// Half the diagonal of the selection square: its side is 8.99, a hair inside
// the 9 x 9 area, so the outline's own edges are not crossed.
constexpr double kHalfDiagonal = 12.72 / 2;
constexpr int kCrossingPolygon = 7;
}  // namespace

double roundToHundredths(double value) {
  // Example: -2.345 is 234.5 hundredths in magnitude; adding the half floors to 235, and the
  // restored sign gives -2.35.
  const double whole = std::floor(std::fabs(value) * 100 + 1e-12 + 0.5);
  return std::copysign(whole, value) / 100;
}

CirclesInArea ReadCirclesInArea(cad::CadConnection& cad, const cad::CadPoint& corner) {
  CirclesInArea read;
  cad::Utility* utility = cad.utility();
  cad::ModelSpace* space = cad.modelSpace();
  if (!utility || !space) return read;
  cad::SelectionSet* selection = space->document()->ActiveSelectionSet();
  selection->Clear();
  const cad::CadPoint centre{corner.x + 4.5, corner.y + 4.5, corner.z};
  std::vector<double> vertices;
  for (int i = 1; i <= 4; ++i) {
    // Vertices at 45°, 135°, 225° and 315° around the area's centre make a square whose sides run
    // parallel to the area's.
    const double angle = 45 * kPi / 180 + (i - 1) * kTwoPi / 4;
    const cad::CadPoint v = utility->PolarPoint(centre, angle, kHalfDiagonal);
    vertices.insert(vertices.end(), {v.x, v.y, 0});
  }
  selection->SelectByPolygon(kCrossingPolygon, vertices);
  read.selected = selection->Count();
  for (int i = 0; i < selection->Count(); ++i) {
    const cad::Entity e = selection->Item(i);
    if (isZero(e.Radius())) continue;
    const cad::CadPoint c = e.Center();
    read.centres.emplace_back(roundToHundredths(c.x - corner.x), roundToHundredths(c.y - corner.y));
  }
  return read;
}

}  // namespace parvel
