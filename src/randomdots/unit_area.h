#pragma once
// The 9 x 9 square a random-dot group lives in, and its outline.
#include "cad/cad_connection.h"

namespace parvel {

inline constexpr float kUnitAreaSide = 9;
// The dots of the groups: radius and clearance, 32-bit as the routines use them.
inline constexpr float kGroupDotRadius = 0.4f;
inline constexpr float kGroupDotGap = 0.2f;

// The rectangle primitive around the unit area whose lower-left corner is `corner`.
cad::Entity DrawUnitAreaOutline(cad::CadConnection& cad, const cad::CadPoint& corner);

}  // namespace parvel
