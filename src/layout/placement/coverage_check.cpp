/*
 * Measures how well a dot plan's coverage matches a target field. clippedCircleArea finds a
 * circle's area inside a rectangle by inclusion–exclusion over four corner areas, each integrated
 * in closed form. checkCoverage tiles the zone with equal windows, adds each dot's area clipped to
 * every window it touches, and compares that with the target sampled 8 x 8 per window. Both are
 * converted by coveragePercent. Zone totals and the count of windows within tolerance come from
 * the same pass. A progress callback that returns false yields an empty check.
 */
#include "coverage_check.h"

#include <algorithm>
#include <cmath>

namespace parvel {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ∫ sqrt(r² - t²) dt from 0 to x (|x| ≤ r).
double halfChordIntegral(double x, double r) {
  x = std::clamp(x, -r, r);
  // At x = r this gives 0.5·r²·π/2 = πr²/4, a quarter of the disc.
  return 0.5 * (x * std::sqrt(std::max(0.0, r * r - x * x)) + r * r * std::asin(x / r));
}

// Area of the disc of radius r about the origin with x ≤ X and y ≤ Y: over
// x, the chord [-h, h] cut at Y, which is 2h where h ≤ Y, Y + h where
// |Y| < h, and nothing where h ≤ -Y.
double cornerArea(double X, double Y, double r) {
  if (X <= -r || Y <= -r) return 0;
  const double xEnd = std::min(X, r);
  auto twice = [&](double a, double b) {
    return b > a ? 2 * (halfChordIntegral(b, r) - halfChordIntegral(a, r)) : 0.0;
  };
  auto cut = [&](double a, double b) {
    return b > a ? Y * (b - a) + halfChordIntegral(b, r) - halfChordIntegral(a, r) : 0.0;
  };
  // If Y is at or above the top, every chord is whole: twice(-r, r) = 2·(πr²/4 + πr²/4) = πr².
  if (Y >= r) return twice(-r, xEnd);
  const double xs = std::sqrt(std::max(0.0, r * r - Y * Y));
  double area = cut(-xs, std::min(xEnd, xs));
  // Outside [-xs, xs] the chord lies wholly below Y when Y ≥ 0. For negative Y it lies wholly
  // above Y and adds nothing.
  if (Y >= 0) area += twice(-r, std::min(xEnd, -xs)) + twice(xs, xEnd);
  return area;
}

}  // namespace

double clippedCircleArea(double cx, double cy, double r, double x0, double y0, double x1, double y1) {
  if (r <= 0 || x1 <= x0 || y1 <= y0) return 0;
  const double X0 = x0 - cx, X1 = x1 - cx, Y0 = y0 - cy, Y1 = y1 - cy;
  // Take the corner up to (X1, Y1), remove the parts left of X0 and below Y0, and add back their
  // overlap, which was removed twice.
  return cornerArea(X1, Y1, r) - cornerArea(X0, Y1, r) - cornerArea(X1, Y0, r) + cornerArea(X0, Y0, r);
}

CoverageCheck checkCoverage(const DotPlan& plan, const TargetField& target, double side,
                            const PlacementProgress& progress) {
  CoverageCheck check;
  check.side = side;
  const double L = plan.length, W = plan.width;
  if (!(L > 0) || !(W > 0) || !(side > 0)) return check;
  // The epsilon keeps exact multiples from rounding down. Windows then stretch to fill L: L = 35
  // with side 10 gives 3 windows of 11.67.
  check.columns = std::max(1, int(std::floor(L / side + 1e-9)));
  check.rows = std::max(1, int(std::floor(W / side + 1e-9)));
  const double wx = L / check.columns, wy = W / check.rows;
  std::vector<double> covered(std::size_t(check.columns) * std::size_t(check.rows), 0.0);
  double total = 0;
  for (std::size_t i = 0; i < plan.count(); ++i) {
    // Progress is checked every 2^18 dots. A cancel returns a default check with no windows.
    if (progress && i % (1 << 18) == 0 && !progress(double(i) / double(plan.count())))
      return CoverageCheck{};
    const double x = plan.x[i], y = plan.y[i], r = plan.diameterOf(i) / 2.0;
    if (x - r < -1e-9 || y - r < -1e-9 || x + r > L + 1e-9 || y + r > W + 1e-9) ++check.dotsOutside;
    const int c0 = std::clamp(int(std::floor((x - r) / wx)), 0, check.columns - 1);
    const int c1 = std::clamp(int(std::floor((x + r) / wx)), 0, check.columns - 1);
    const int r0 = std::clamp(int(std::floor((y - r) / wy)), 0, check.rows - 1);
    const int r1 = std::clamp(int(std::floor((y + r) / wy)), 0, check.rows - 1);
    const double whole = kPi * r * r;
    const bool inside = x - r >= 0 && y - r >= 0 && x + r <= L && y + r <= W;
    total += inside ? whole : clippedCircleArea(x, y, r, 0, 0, L, W);
    // A dot wholly inside one window adds its full area with no clipping.
    if (c0 == c1 && r0 == r1 && x - r >= c0 * wx && x + r <= (c0 + 1) * wx && y - r >= r0 * wy &&
        y + r <= (r0 + 1) * wy) {
      covered[std::size_t(r0) * std::size_t(check.columns) + std::size_t(c0)] += whole;
      continue;
    }
    for (int row = r0; row <= r1; ++row)
      for (int col = c0; col <= c1; ++col)
        covered[std::size_t(row) * std::size_t(check.columns) + std::size_t(col)] +=
            clippedCircleArea(x, y, r, col * wx, row * wy, (col + 1) * wx, (row + 1) * wy);
  }

  const int samples = 8;
  double targetSum = 0;
  check.windows.resize(covered.size());
  std::vector<TargetField::Section> sections;
  for (int col = 0; col < check.columns; ++col)
    for (int sx = 0; sx < samples; ++sx) sections.push_back(target.section((col + (sx + 0.5) / samples) * wx));
  for (int row = 0; row < check.rows; ++row)
    for (int col = 0; col < check.columns; ++col) {
      // The mean is taken over the covered share, as the achieved coverage
      // is measured: a window half at 10 % and half at 50 % wants the dot
      // area of both halves, not that of 30 %.
      double share = 0;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx)
          share += coveredFraction(
              sections[std::size_t(col * samples + sx)].value((row + (sy + 0.5) / samples) * wy));
      share /= samples * samples;
      const double t = coveragePercent(share);
      const std::size_t k = std::size_t(row) * std::size_t(check.columns) + std::size_t(col);
      const double area = wx * wy;
      // The achieved share is capped just below 1, even where overlapping dots add up to more than
      // the window.
      const double achieved = coveragePercent(std::min(covered[k] / area, 0.999999));
      check.windows[k] = {t, achieved};
      targetSum += share;
      const double error = achieved - t;
      // The tolerance is the larger of 1 point and 5 % of the target. A target of 40 allows ±2; a
      // target of 10 allows ±1.
      if (std::fabs(error) <= std::max(1.0, 0.05 * std::fabs(t)) + 1e-9) ++check.windowsWithin;
      if (std::fabs(error) > std::fabs(check.worstError)) check.worstError = error;
    }
  check.zoneTarget = coveragePercent(targetSum / double(covered.size()));
  check.zoneAchieved = coveragePercent(std::min(total / (L * W), 0.999999));
  return check;
}

}  // namespace parvel
