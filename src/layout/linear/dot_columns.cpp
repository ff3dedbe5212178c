/*
 * Helpers for the linear and L-shaped generators. columnRows turns a half height and pitch into a
 * row count and lowest offset; counts pass through truncated, so huge or non-finite inputs stay
 * countable. fieldProblem checks the resulting totals against the field limits before anything is
 * drawn. drawShapeDot and drawMirroredShapeDot map a shape index to a CAD primitive. randomOffset
 * draws from a generator the caller owns, so its results depend on the order of calls made on that
 * generator.
 */
#include "dot_columns.h"

#include <cmath>

#include "cad/dot_primitives.h"
#include "common/numbers.h"
#include "field_limits.h"

namespace parvel {
namespace {

// Far above any field the limits let through, small enough to count in.
constexpr double kRowCountCeiling = 1e12;

// Clamps to ±1e12 so the cast cannot overflow; NaN takes the negative bound because NaN > 0 is
// false.
long long truncated(double v) {
  if (!std::isfinite(v)) return v > 0 ? (long long)kRowCountCeiling : -(long long)kRowCountCeiling;
  if (v > kRowCountCeiling) return (long long)kRowCountCeiling;
  if (v < -kRowCountCeiling) return -(long long)kRowCountCeiling;
  return (long long)std::trunc(v);
}

}  // namespace

float stepOver(double span, long long divisor) {
  return divisor == 0 ? 0.0f : float(span / double(divisor));
}

ColumnRows columnRows(double halfHeight, double halfSize, float pitch, bool staggered) {
  ColumnRows r;
  const double p = pitch;
  if (!isAbove(p, 0)) return r;
  if (staggered) {
    // Half height 10, half size 1, pitch 2: k is 4, giving 10 rows from -9 to +9, and the top dot
    // reaches exactly 10.
    const long long k = truncated((halfHeight - halfSize - p / 2) / p);
    r.rows = 2 * (k + 1);
    r.lowestOffset = -(double(r.rows) / 2 - 0.5) * p;
  } else {
    // Same inputs: k is trunc(4.5) = 4, giving 9 rows from -8 to +8.
    const long long k = truncated((halfHeight - halfSize) / p);
    r.rows = 2 * k + 1;
    r.lowestOffset = -double(r.rows - 1) * p / 2;
  }
  return r;
}

double randomOffset(std::mt19937& random, double freeGap) {
  // The sign is always drawn first, so every call advances the generator even when no movement is
  // allowed.
  const double sign = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? -1.0 : 1.0;
  // Bound counted in thousandths: a gap of 0.01 gives up to 5 steps, that is ±0.005. A bound under
  // 1, or a non-finite one, gives a signed zero. The 1e15 cap keeps the cast in range.
  const double bound = freeGap * 1000 / 2;
  long long steps = 0;
  if (std::isfinite(bound) && bound >= 1)
    steps = std::uniform_int_distribution<long long>(0, (long long)std::fmin(bound, 1e15))(random);
  return sign * double(steps) / 1000;
}

int polygonSides(float number) {
  // Clamped before the conversion, so the int never overflows.
  return int(std::fmax(-1e9f, std::fmin(1e9f, std::trunc(number))));
}

QString fieldProblem(long long dots, bool pitchNotPositive, int shape, int sides) {
  // The count checks come first, and only polygons get the side checks. Dots are at most 5e7 here
  // and sides at most 1e9, so their product (5e16) fits in a long long.
  if (dots > kMaxLayoutDots)
    return QStringLiteral("网点数超过%1个，请检查间距和网点区域。").arg(kMaxLayoutDots);
  if (dots == 0)
    return pitchNotPositive ? QStringLiteral("Y轴间距必须大于0。")
                            : QStringLiteral("网点大于网点区域，每一列都放不下一个网点。");
  if (shape != 3) return {};
  if (sides < 2) return QStringLiteral("正多边形边数小于2，画不出多边形网点。");
  if (dots * sides > kMaxLayoutVertices)
    return QStringLiteral("正多边形网点的顶点总数超过%1个，请检查正多边形边数、间距和网点区域。")
        .arg(kMaxLayoutVertices);
  return {};
}

cad::Entity drawShapeDot(cad::CadConnection& cad, int shape, ThirdShape third,
                         const cad::CadPoint& centre, float xSize, float ySize, int sides,
                         float angle) {
  switch (shape) {
    case 0: return cad::DrawCircleDot(cad, centre, xSize / 2);
    case 1: return cad::DrawEllipseDot(cad, centre, xSize, ySize);
    case 2:
      return third == ThirdShape::Bar ? cad::DrawBarDot(cad, centre, xSize, ySize)
                                      : cad::DrawRectangleDot(cad, centre, xSize, ySize);
    case 3: return cad::DrawPolygonDot(cad, centre, xSize, sides, angle);
    default: return {};
  }
}

cad::Entity drawMirroredShapeDot(cad::CadConnection& cad, int shape, const cad::CadPoint& centre,
                                 float xSize, float ySize, int sides, float angle) {
  switch (shape) {
    case 0:
    case 1:  // symmetric about their own vertical axis
      return drawShapeDot(cad, shape, ThirdShape::Bar, centre, xSize, ySize, sides, angle);
    case 2: {
      // The bar primitive only rises to the right; its mirror image is drawn
      // here with the same 45-degree constant the primitive uses.
      if (!cad.modelSpace()) return {};
      // A polyline of length xSize through the centre, from upper left to lower right, with width
      // ySize; it is recorded as the connection's last dot.
      const double c = std::cos(0.785398163375), s = std::sin(0.785398163375);
      const double half = double(xSize) / 2;
      cad::Entity bar = cad.modelSpace()->AddLightweightPolyline(
          {centre.x - c * half, centre.y + s * half, centre.x + c * half, centre.y - s * half});
      bar.setConstantWidth(ySize);
      cad.setLastDot(bar);
      return bar;
    }
    case 3:  // the same vertices, reflected: the first vertex at 180 - angle
      return cad::DrawPolygonDot(cad, centre, xSize, sides, 180.0f - angle);
    default: return {};
  }
}

}  // namespace parvel
