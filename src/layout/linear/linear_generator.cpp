#include "linear_generator.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "dot_columns.h"
#include "field_limits.h"

namespace parvel {
namespace {

// Float additions the column count search may spend on trial sums (a second
// or two); beyond it trials are judged by the exact sum.
constexpr long long kSummedTermBudget = 500'000'000;

bool reachesPast(double extent, float meanSize, float lengthX) {
  return isAbove(extent + double(meanSize), double(lengthX));
}

// The estimated extent of L columns, summed term by term in a 32-bit float.
double extentAsSummed(long long L, double e, double f) {
  if (L < 2) return 0;
  const long long divisorColumns = L == 2 ? 3 : L;
  const double step = (f - e) / double(divisorColumns - 2);
  float sum = 0;
  for (long long i = 2; i <= L; ++i) {
    const long long skew = i == 2 ? 2 : 1;
    sum = float(double(sum) + (e + double(i - skew) * step));
  }
  return sum;
}

}  // namespace

int linearColumnCount(float e, float f, float meanSize, float lengthX, QString* why) {
  const double de = e, df = f;
  long long budget = kSummedTermBudget;
  for (long long L = 0; L <= kMaxLayoutColumns + 1; ++L) {
    if (L > 16) {
      // Summing L terms in a float drifts from the exact sum by at most about
      // 2^-24 * L^2 / 2 * (largest term); trials that cannot reach past the
      // zone even with that much drift are skipped instead of summed.
      const double closedForm = double(L - 1) * de + double(L + 1) * (df - de) / 2;
      const double lastTerm = de + double(L - 1) * (df - de) / double(L - 2);
      const double largestTerm = std::max(std::fabs(de), std::fabs(lastTerm));
      const double drift = 3.1e-8 * double(L) * double(L) * largestTerm +
                           1e-15 * double(L) * largestTerm + 1e-9;
      if (!reachesPast(closedForm + drift, meanSize, lengthX)) continue;
      // Pitches whose mean is near zero, and counts near the column limit,
      // keep the search inside the drift for long: the exact sum decides
      // once the budget is spent, and at once when the extent cannot grow.
      if (budget < L || !(de + df > 0)) {
        if (reachesPast(closedForm, meanSize, lengthX)) return int(L - 1);
        continue;
      }
      budget -= L;
    }
    if (reachesPast(extentAsSummed(L, de, df), meanSize, lengthX)) return int(L - 1);
  }
  if (why) {
    *why = isAbove(de + df, 0)
               ? QStringLiteral("网点超过%1列，请检查X轴间距和X轴向长度。").arg(kMaxLayoutColumns)
               : QStringLiteral("X轴最初间距与最终间距之和必须大于0。");
  }
  return 0;
}

LinearFieldPlan planLinearField(const LinearFieldInput& in) {
  LinearFieldPlan plan;
  if (in.shape < 0 || in.shape > 3) {
    plan.whyEmpty = QStringLiteral("未选择网点形状。");
    return plan;
  }
  const float meanSize = float((double(in.a) + double(in.c)) / 2);
  const int N = linearColumnCount(in.e, in.f, meanSize, in.lengthX, &plan.whyEmpty);
  plan.columnCount = N;
  if (!plan.whyEmpty.isEmpty()) return plan;
  if (N < 1) {
    plan.whyEmpty = QStringLiteral("X轴向长度小于一个网点，放不下一列网点。");
    return plan;
  }

  const float dX = stepOver(double(in.f) - in.e, N - 2);
  const float dA = stepOver(double(in.c) - in.a, N - 1);
  const float dB = stepOver(double(in.d) - in.b, N - 1);
  const float dP = stepOver(double(in.h) - in.g, N - 1);
  plan.halfHeight = double(float(double(in.lengthY) + 0.02)) / 2;

  plan.columns.resize(std::size_t(N));
  bool pitchNotPositive = false;
  float x = 0;
  for (int i = 1; i <= N; ++i) {
    LinearColumn& col = plan.columns[std::size_t(i - 1)];
    col.x = x;
    col.ra = float((double(in.a) + double(i - 1) * dA) / 2);
    col.rb = float((double(in.b) + double(i - 1) * dB) / 2);
    col.pitch = float(double(in.g) + double(i - 1) * dP);
    col.gap = i >= 2 ? float(double(in.e) + double(i - 2) * dX) : float(double(in.e) + dX);
    col.staggered = in.staggered && i % 2 == 0;
    const ColumnRows rows = columnRows(plan.halfHeight, col.rb, col.pitch, col.staggered);
    col.rows = rows.rows;
    col.lowestOffset = rows.lowestOffset;
    if (!isAbove(col.pitch, 0)) pitchNotPositive = true;
    if (col.rows >= 1) plan.dotCount += col.rows * (in.twoSided && i < N ? 2 : 1);
    if (plan.dotCount > kMaxLayoutDots) break;
    x = float(double(x) + double(in.e) + double(i - 1) * dX);
  }
  plan.axisOffset = plan.columns.back().x;

  plan.whyEmpty = fieldProblem(plan.dotCount, pitchNotPositive, in.shape, in.sides);
  return plan;
}

QString drawLinearField(cad::CadConnection& cad, const LinearFieldInput& in,
                        const cad::CadPoint& start, std::mt19937& random) {
  const LinearFieldPlan plan = planLinearField(in);
  if (!plan.whyEmpty.isEmpty()) return plan.whyEmpty;

  const double axisX = start.x + double(plan.axisOffset);
  const cad::CadPoint axis1{axisX, start.y, 0}, axis2{axisX, start.y + 10, 0};
  const int N = plan.columnCount;
  for (int i = 1; i <= N; ++i) {
    const LinearColumn& col = plan.columns[std::size_t(i - 1)];
    if (col.rows < 1) continue;
    const bool mirrored = in.twoSided && i < N;
    const float xSize = 2 * col.ra, ySize = 2 * col.rb;
    const double x = start.x + double(col.x);
    const double lowest = start.y + col.lowestOffset;

    if (!in.random) {
      // One dot drawn; the CAD application copies it up the column.
      cad::Entity first = drawShapeDot(cad, in.shape, ThirdShape::Bar, {x, lowest, start.z},
                                       xSize, ySize, in.sides, in.angle);
      if (first.isNull()) continue;
      std::vector<cad::Entity> copies;
      if (col.rows > 1)
        copies = first.ArrayRectangular(int(col.rows), 1, 1, double(col.pitch), 0, 0);
      if (mirrored) {
        first.Mirror(axis1, axis2);
        for (cad::Entity& copy : copies) copy.Mirror(axis1, axis2);
      }
    } else {
      const double freeX = double(col.gap) - 2 * double(col.ra);
      const double freeY = double(col.pitch) - 2 * double(col.rb);
      for (long long j = 0; j < col.rows; ++j) {
        const double y = lowest + double(j) * double(col.pitch);
        const double dx = randomOffset(random, freeX);
        const double dy = randomOffset(random, freeY);
        drawShapeDot(cad, in.shape, ThirdShape::Bar, {x + dx, y + dy, start.z}, xSize, ySize,
                     in.sides, in.angle);
      }
      if (mirrored) {
        // Each mirrored dot sits at the mirror of its nominal place and moves
        // by offsets of its own.
        const double farX = 2 * axisX - x;
        for (long long j = 0; j < col.rows; ++j) {
          const double y = lowest + double(j) * double(col.pitch);
          const double dx = randomOffset(random, freeX);
          const double dy = randomOffset(random, freeY);
          drawMirroredShapeDot(cad, in.shape, {farX + dx, y + dy, start.z}, xSize, ySize,
                               in.sides, in.angle);
        }
      }
    }
    cad::Entity last = cad.lastDot();
    if (!last.isNull()) last.Update();
  }
  return {};
}

}  // namespace parvel
