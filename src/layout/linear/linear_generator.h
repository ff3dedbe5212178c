#pragma once
// The linear layout: columns parallel to the light edge, dot size and pitch
// growing linearly away from it; mirrored about the last column when light
// enters at both edges.
#include <QString>
#include <random>
#include <vector>

#include "cad/cad_connection.h"

namespace parvel {

// What the generator reads: layout slots 1 to 10, the shape and the options.
struct LinearFieldInput {
  float a = 0, b = 0;          // initial dot: size along X, size along Y
  float c = 0, d = 0;          // final dot
  float e = 0, f = 0;          // X initial / final pitch
  float g = 0, h = 0;          // Y initial / final pitch
  float lengthX = 0;           // zone length, already halved when two-sided
  float lengthY = 0;
  int shape = 0;               // DotShape index
  int sides = 0;               // polygon only
  float angle = 0;             // polygon only, degrees
  bool twoSided = false;
  bool staggered = true;
  bool random = false;
};

struct LinearColumn {
  float x = 0;                 // offset from the start point
  float ra = 0, rb = 0;        // half sizes along X and Y
  float pitch = 0;             // Y pitch
  float gap = 0;               // X gap that bounds the random X offset
  long long rows = 0;          // below 1: the column draws nothing
  double lowestOffset = 0;     // lowest centre relative to the start point's y
  bool staggered = false;
};

struct LinearFieldPlan {
  int columnCount = 0;         // -1 when one dot is longer than the zone
  std::vector<LinearColumn> columns;
  float axisOffset = 0;        // x of the last column: the mirror axis
  double halfHeight = 0;
  long long dotCount = 0;      // dots drawn, mirrored ones included
  QString whyEmpty;            // set when the field holds no dot
};

// Number of columns N that fit the zone; -1 when the mean dot alone is longer.
// Sets *why (and returns 0) when no count can be found within the limits.
int linearColumnCount(float e, float f, float meanSize, float lengthX, QString* why);

LinearFieldPlan planLinearField(const LinearFieldInput& in);

// Draws the field from `start`: the first column stands on it, every column
// is centred on its horizontal line. Returns why nothing was drawn, or an
// empty text when the field holds dots.
QString drawLinearField(cad::CadConnection& cad, const LinearFieldInput& in,
                        const cad::CadPoint& start, std::mt19937& random);

}  // namespace parvel
