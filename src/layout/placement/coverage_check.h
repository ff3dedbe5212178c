#pragma once
// The coverage a laser plan achieves, measured against the target field over
// square windows tiling the zone: dot area clipped to each window against the
// window's uncovered area, in percent.
#include <vector>

#include "dot_plan.h"
#include "target_field.h"

namespace parvel {

struct CoverageWindow {
  double target = 0;    // the window's mean target (percent), averaged over the covered share
  double achieved = 0;  // percent
};

struct CoverageCheck {
  int columns = 0, rows = 0;  // windows along X and Y
  double side = 0;            // the least window side asked for
  std::vector<CoverageWindow> windows;  // row by row from the bottom left
  int windowsWithin = 0;      // within ±1 point or ±5 % of their target
  double worstError = 0;      // points, signed, of the window farthest off
  double zoneTarget = 0, zoneAchieved = 0;
  std::size_t dotsOutside = 0;  // dots not wholly inside the zone

  double shareWithin() const { return windows.empty() ? 0 : double(windowsWithin) / double(windows.size()); }
};

// Windows of side at least `side`: the zone is cut into as many equal
// windows along each axis as whole sides fit (at least one).
CoverageCheck checkCoverage(const DotPlan& plan, const TargetField& target, double side,
                            const PlacementProgress& progress = {});
// A check the progress cancelled has no windows.

// The area of the circle (cx, cy, r) inside the rectangle [x0, x1] x [y0, y1].
double clippedCircleArea(double cx, double cy, double r, double x0, double y0, double x1, double y1);

}  // namespace parvel
