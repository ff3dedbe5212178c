#pragma once
// The program test: one unit area filled with a regular 9 x 9 grid of the
// groups' dots, drawn from a picked corner. Nothing is stored.
#include <vector>

#include "cad/cad_connection.h"

namespace parvel {

// The 81 centres from the corner, column by column along X, each column
// from the bottom up.
std::vector<cad::CadPoint> dotGridCentres(const cad::CadPoint& corner);

// Asks for the corner and draws the outline and the 81 circles. False when
// the designer cancelled the point prompt or no drawing is open.
bool DotGridTest(cad::CadConnection& cad);

}  // namespace parvel
