#pragma once
// The L-shaped layout: light enters at two adjacent edges, so the dot size is
// given at the four corners and varies along X and up every column. Every dot
// is drawn on its own.
#include <QString>
#include <random>
#include <vector>

#include "cad/cad_connection.h"

namespace parvel {

// What the generator reads: layout slots 1 to 14, the shape and the options.
struct LShapeFieldInput {
  float a = 0, b = 0;          // light-entry corner (bottom left): size along X, along Y
  float c = 0, d = 0;          // bottom right
  float e = 0, f = 0;          // top left
  float g = 0, h = 0;          // top right
  float l = 0, m = 0;          // X initial / final pitch
  float o = 0, t = 0;          // Y initial / final pitch
  float lengthX = 0, lengthY = 0;
  int shape = 0;               // 2 is a rectangle, or a 45-degree bar in random mode
  int sides = 0;
  float angle = 0;
  bool staggered = true;
  bool random = false;
};

struct LShapeColumn {
  float x = 0;
  float bottomX = 0, bottomY = 0;  // half sizes of the column's bottom dot
  float topX = 0, topY = 0;        // and of its top dot
  float stepX = 0, stepY = 0;      // half-size steps from row to row
  float pitch = 0;
  float gap = 0;                   // X gap that bounds the random X offset
  float carried = 0;               // R: Y half size of the previous column's last dot
  long long rows = 0;              // below 1: the column draws nothing
  double lowestOffset = 0;
  bool staggered = false;
};

struct LShapeFieldPlan {
  long long columnCount = 0;
  std::vector<LShapeColumn> columns;
  double halfHeight = 0;
  long long dotCount = 0;
  QString whyEmpty;
};

LShapeFieldPlan planLShapeField(const LShapeFieldInput& in);

// Draws the field from `start`; returns why nothing was drawn, or "".
QString drawLShapeField(cad::CadConnection& cad, const LShapeFieldInput& in,
                        const cad::CadPoint& start, std::mt19937& random);

}  // namespace parvel
