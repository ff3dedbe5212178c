#include "dot_primitives.h"

#include <cmath>

namespace parvel::cad {

namespace {
// The constants of the original drawing routines, kept digit for digit so the
// dots land where they always have.
constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
constexpr double kBarAngle = 0.785398163375;

Entity keep(CadConnection& cad, Entity e) {
  cad.setLastDot(e);
  return e;
}
}  // namespace

Entity DrawCircleDot(CadConnection& cad, const CadPoint& center, float radius) {
  if (!cad.modelSpace()) return {};
  return keep(cad, cad.modelSpace()->AddCircle(center, double(radius)));
}

Entity DrawEllipseDot(CadConnection& cad, const CadPoint& center, float xLength, float yWidth) {
  if (!cad.modelSpace()) return {};
  const double a = xLength, b = yWidth;
  // Equal lengths take the first branch: major axis along X, ratio 1. A dot of
  // no size has no axis and draws nothing.
  if (a >= b) return keep(cad, cad.modelSpace()->AddEllipse(center, {a / 2, 0, 0}, a != 0 ? b / a : 0));
  return keep(cad, cad.modelSpace()->AddEllipse(center, {0, b / 2, 0}, a / b));
}

Entity DrawRectangleDot(CadConnection& cad, const CadPoint& center, float xLength, float yWidth) {
  if (!cad.modelSpace()) return {};
  const double x = center.x, y = center.y, ha = double(xLength) / 2, hb = double(yWidth) / 2;
  Entity e = cad.modelSpace()->AddLightweightPolyline(
      {x + ha, y + hb, x - ha, y + hb, x - ha, y - hb, x + ha, y - hb});
  e.setClosed(true);
  return keep(cad, e);
}

Entity DrawBarDot(CadConnection& cad, const CadPoint& center, float length, float width) {
  if (!cad.modelSpace()) return {};
  const double c = std::cos(kBarAngle), s = std::sin(kBarAngle);
  const double x = center.x, y = center.y, l = length;
  Entity e = cad.modelSpace()->AddLightweightPolyline(
      {x - c * l / 2, y - s * l / 2, x + c * l / 2, y + s * l / 2});
  e.setConstantWidth(double(width));
  return keep(cad, e);
}

Entity DrawPolygonDot(CadConnection& cad, const CadPoint& center, float diagonal, int sides,
                      float angleDegrees) {
  if (!cad.modelSpace() || !cad.utility()) return {};
  // One vertex is no outline; two give the closed segment through the centre
  // that the vertex formula describes.
  if (sides < 2) return keep(cad, Entity());
  std::vector<double> vertices;
  vertices.reserve(std::size_t(sides) * 2);
  const double start = double(angleDegrees) * kPi / 180;
  const double radius = double(diagonal) / 2;
  for (int k = 1; k <= sides; ++k) {
    const CadPoint p = cad.utility()->PolarPoint(center, start + (k - 1) * kTwoPi / sides, radius);
    vertices.push_back(p.x);
    vertices.push_back(p.y);
  }
  Entity e = cad.modelSpace()->AddLightweightPolyline(vertices);
  e.setClosed(true);
  return keep(cad, e);
}

}  // namespace parvel::cad
