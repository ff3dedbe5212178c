#pragma once
// Reading a group back from the drawing: the circles inside the unit area
// whose lower-left corner is the picked point, each centre relative to that
// corner and brought to 2 decimals.
#include <utility>
#include <vector>

#include "cad/cad_connection.h"

namespace parvel {

struct CirclesInArea {
  int selected = 0;  // every entity the area's polygon selected, circles or not
  std::vector<std::pair<double, double>> centres;  // circles only, in selection order
};

// A coordinate brought to 2 decimals: halves away from zero, after 1e-12 is
// added to its magnitude so a centre stored a hair below a half still rounds up.
double roundToHundredths(double value);

CirclesInArea ReadCirclesInArea(cad::CadConnection& cad, const cad::CadPoint& corner);

}  // namespace parvel
