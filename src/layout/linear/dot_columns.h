#pragma once
// Pieces the linear and L-shaped generators share: a column's rows around
// the start line, the random offset of one dot, and one dot of a shape.
#include <QString>
#include <random>

#include "cad/cad_connection.h"

namespace parvel {

// A step spread over `divisor` intervals, as a 32-bit float; 0 when there
// are none (one or two columns).
float stepOver(double span, long long divisor);

struct ColumnRows {
  long long rows = 0;        // below 1: the column holds no dot
  double lowestOffset = 0;   // lowest centre relative to the start line
};

// Rows of a column centred on the start line whose outermost dots, of Y half
// size `halfSize`, stay within `halfHeight` of it. Staggered columns sit half
// a pitch off the line. A pitch not above zero gives no rows.
ColumnRows columnRows(double halfHeight, double halfSize, float pitch, bool staggered);

// Moves a dot by up to half the free gap to its neighbour, in steps of 0.001:
// a sign (0 or 1), then an amount. A negative gap allows no movement.
double randomOffset(std::mt19937& random, double freeGap);

// The side count of a polygon from its field's number: truncated toward zero
// and held within a billion either way, so no entry can overflow it.
int polygonSides(float number);

// Why a planned field of `dots` dots cannot be drawn, or an empty text: too
// many dots, none at all (a Y pitch not above zero, or dots larger than the
// zone), or polygons below two sides (no outline) or with too many vertices
// in all (memory).
QString fieldProblem(long long dots, bool pitchNotPositive, int shape, int sides);

// What shape index 2 means: the linear window's 45-degree bar, or the
// L-shaped window's rectangle.
enum class ThirdShape { Bar, Rectangle };

// Draws one dot of the shape with the sizes along X and Y; a null entity for
// a shape index outside 0 to 3.
cad::Entity drawShapeDot(cad::CadConnection& cad, int shape, ThirdShape third,
                         const cad::CadPoint& centre, float xSize, float ySize, int sides,
                         float angle);

// The same dot as it looks mirrored about a vertical line, drawn at `centre`
// (already on the far side): a bar that rises to the right falls to the right.
cad::Entity drawMirroredShapeDot(cad::CadConnection& cad, int shape, const cad::CadPoint& centre,
                                 float xSize, float ySize, int sides, float angle);

}  // namespace parvel
