/*
 * Plans and draws the L-shaped field. The column count comes from the X length over the mean X
 * pitch. Each column's bottom and top half sizes are interpolated across X between the corner
 * sizes, and the rows in a column are interpolated again from its bottom dot to its top dot. Each
 * column's row count is bounded by the top-dot Y half size carried over from the previous column.
 * drawLShapeField plans afresh on every call and places each dot individually, shifting it at
 * random in random mode.
 */
#include "lshape_generator.h"

#include <cmath>

#include "common/numbers.h"
#include "dot_columns.h"
#include "field_limits.h"

namespace parvel {

LShapeFieldPlan planLShapeField(const LShapeFieldInput& in) {
  LShapeFieldPlan plan;
  if (in.shape < 0 || in.shape > 3) {
    plan.whyEmpty = QStringLiteral("未选择网点形状。");
    return plan;
  }
  const double pitchSum = double(in.l) + double(in.m);
  // Guards the division below; one pitch may be negative as long as the sum is not zero.
  if (isZero(pitchSum)) {
    plan.whyEmpty = QStringLiteral("X轴最初间距与最终间距之和为0，无法确定列数。");
    return plan;
  }
  // Twice the length over the pitch sum is the length over the mean pitch. For example, 2 × 20 /
  // (1 + 0.7) = 23.53, which rounds to 24 columns.
  const double columns = std::round(2 * double(in.lengthX) / pitchSum);
  // Written as a negation so that NaN is rejected along with counts below one.
  if (!(columns >= 1)) {
    plan.whyEmpty = QStringLiteral("X轴向长度放不下一列网点。");
    return plan;
  }
  if (columns > double(kMaxLayoutColumns)) {
    plan.whyEmpty = QStringLiteral("网点超过%1列，请检查X轴间距和X轴向长度。").arg(kMaxLayoutColumns);
    return plan;
  }
  const long long N = (long long)columns;
  plan.columnCount = N;

  // The X pitch changes over N − 2 intervals, while the sizes and the Y pitch change over N − 1.
  const float dX = stepOver(double(in.m) - in.l, N - 2);
  const float d1 = stepOver(double(in.c) - in.a, N - 1);
  const float d2 = stepOver(double(in.d) - in.b, N - 1);
  const float d3 = stepOver(double(in.g) - in.e, N - 1);
  const float d4 = stepOver(double(in.h) - in.f, N - 1);
  const float dP = stepOver(double(in.t) - in.o, N - 1);
  plan.halfHeight = double(float(double(in.lengthY) + 0.02)) / 2;

  plan.columns.resize(std::size_t(N));
  bool pitchNotPositive = false;
  float carried = 0;
  for (long long i = 1; i <= N; ++i) {
    LShapeColumn& col = plan.columns[std::size_t(i - 1)];
    const double n = double(i - 1);
    // This is the closed sum of the gaps before column i. For i = 3 it is 2l + dX, the gaps l and
    // l + dX.
    col.x = float(n * in.l + n * double(i - 2) / 2 * dX);
    col.bottomX = float((double(in.a) + n * d1) / 2);
    col.bottomY = float((double(in.b) + n * d2) / 2);
    col.topX = float((double(in.e) + n * d3) / 2);
    col.topY = float((double(in.f) + n * d4) / 2);
    col.pitch = float(double(in.o) + n * dP);
    // The first column has no gap of its own, so it borrows column 2's gap, l + dX.
    col.gap = i >= 2 ? float(double(in.l) + double(i - 2) * dX) : float(double(in.l) + dX);
    col.staggered = in.staggered && i % 2 == 0;
    col.carried = carried;
    // Rows are fitted using the previous column's top-dot Y half size rather than this column's
    // own, and the first column uses 0.
    const ColumnRows rows = columnRows(plan.halfHeight, carried, col.pitch, col.staggered);
    col.rows = rows.rows;
    col.lowestOffset = rows.lowestOffset;
    if (!isAbove(col.pitch, 0)) pitchNotPositive = true;
    // A column without rows leaves carried untouched, so the next column inherits from the last
    // column that had rows.
    if (col.rows >= 1) {
      const double intervals = double(col.rows - 1);
      // With one row there is nothing to interpolate, so that dot keeps the bottom sizes.
      col.stepX = col.rows > 1 ? float((double(col.topX) - col.bottomX) / intervals) : 0.0f;
      col.stepY = col.rows > 1 ? float((double(col.topY) - col.bottomY) / intervals) : 0.0f;
      // The next column keeps clear of the zone edge by this column's top dot.
      carried = float(double(col.bottomY) + intervals * col.stepY);
      plan.dotCount += col.rows;
      // Stopping here leaves the later columns at their defaults with zero rows, and fieldProblem
      // receives the overflowing count.
      if (plan.dotCount > kMaxLayoutDots) break;
    }
  }

  plan.whyEmpty = fieldProblem(plan.dotCount, pitchNotPositive, in.shape, in.sides);
  return plan;
}

QString drawLShapeField(cad::CadConnection& cad, const LShapeFieldInput& in,
                        const cad::CadPoint& start, std::mt19937& random) {
  const LShapeFieldPlan plan = planLShapeField(in);
  if (!plan.whyEmpty.isEmpty()) return plan.whyEmpty;

  // Plain dots of the third shape are rectangles; jittered ones 45-degree bars.
  const ThirdShape third = in.random ? ThirdShape::Bar : ThirdShape::Rectangle;
  for (const LShapeColumn& col : plan.columns) {
    if (col.rows < 1) continue;
    const double x = start.x + double(col.x);
    const double lowest = start.y + col.lowestOffset;
    for (long long j = 0; j < col.rows; ++j) {
      const float rx = float(double(col.bottomX) + double(j) * col.stepX);
      const float ry = float(double(col.bottomY) + double(j) * col.stepY);
      cad::CadPoint centre{x, lowest + double(j) * double(col.pitch), start.z};
      if (in.random) {
        // The room for the jitter is the gap or pitch minus this row's interpolated width, so
        // larger dots in a column move less.
        centre.x += randomOffset(random, double(col.gap) - 2 * double(rx));
        centre.y += randomOffset(random, double(col.pitch) - 2 * double(ry));
      }
      drawShapeDot(cad, in.shape, third, centre, 2 * rx, 2 * ry, in.sides, in.angle);
    }
    // The connection's last dot is updated once per column rather than once per dot.
    cad::Entity last = cad.lastDot();
    if (!last.isNull()) last.Update();
  }
  return {};
}

}  // namespace parvel
