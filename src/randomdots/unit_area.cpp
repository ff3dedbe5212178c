/*
 * Draws the unit area's outline as a rectangle primitive centred half a side, 4.5, right of and
 * above the corner.
 */
#include "unit_area.h"

#include "cad/dot_primitives.h"

namespace parvel {

cad::Entity DrawUnitAreaOutline(cad::CadConnection& cad, const cad::CadPoint& corner) {
  const double half = double(kUnitAreaSide) / 2;
  return cad::DrawRectangleDot(cad, {corner.x + half, corner.y + half, corner.z}, kUnitAreaSide,
                               kUnitAreaSide);
}

}  // namespace parvel
