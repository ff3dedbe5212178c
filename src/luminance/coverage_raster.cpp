/*
 * Builds coverage rasters, each cell holding the fraction of plate covered, in three ways: by
 * sampling a percent field, by sampling a diameter field with its pitches, or by summing a plan's
 * dot areas into cells. All three use the grid from emptyRaster.
 */
#include "coverage_raster.h"

#include <algorithm>
#include <cmath>

namespace parvel {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Round dots cannot cover more than the densest packing does.
constexpr double kMostCovered = 0.9069;

// Each cell takes the value at its centre, clamped to [0, 0.9069].
template <class F>
CoverageRaster sampled(double length, double width, double cell, F coverageAt) {
  CoverageRaster r = emptyRaster(length, width, cell);
  const double dx = r.cell, dy = width / r.rows;
  for (int i = 0; i < r.columns; ++i) {
    const double x = (i + 0.5) * dx;
    for (int j = 0; j < r.rows; ++j) r.at(i, j) = float(std::clamp(coverageAt(x, (j + 0.5) * dy), 0.0, kMostCovered));
  }
  return r;
}

}  // namespace

CoverageRaster emptyRaster(double length, double width, double cell) {
  CoverageRaster r;
  if (!(cell > 0) || !(length > 0) || !(width > 0)) return r;
  // Whole cells along X, where the light fades; Y may differ by half a cell.
  r.columns = std::max(1, int(std::lround(length / cell)));
  r.cell = length / r.columns;
  r.rows = std::max(1, int(std::lround(width / r.cell)));
  r.coverage.assign(std::size_t(r.columns) * std::size_t(r.rows), 0.0f);
  return r;
}

CoverageRaster rasterFromCoverageField(const TargetField& percent, double cell) {
  // Negative percents count as 0. A value of 100 % becomes a covered fraction of 0.5.
  return sampled(percent.length(), percent.width(), cell,
                 [&](double x, double y) { return coveredFraction(std::max(0.0, percent.value(x, y))); });
}

CoverageRaster rasterFromDiameterField(const TargetField& diameters, const DotPitches& pitches, double cell) {
  const double length = diameters.length();
  return sampled(length, diameters.width(), cell, [&](double x, double y) {
    // Both pitches are taken at the X position. Example: d = 0.5 in a 1 × 1 pitch gives π·0.25/4 ≈
    // 0.196.
    const double area = pitches.atX(x, length) * pitches.atY(x, length);
    const double d = std::max(0.0, diameters.value(x, y));
    return area > 0 ? kPi * d * d / 4 / area : 0.0;
  });
}

CoverageRaster rasterFromPlan(const DotPlan& plan, double cell) {
  CoverageRaster r = emptyRaster(plan.length, plan.width, cell);
  if (r.columns == 0) return r;
  const double dx = plan.length / r.columns, dy = plan.width / r.rows;
  std::vector<double> area(r.coverage.size(), 0.0);
  for (std::size_t k = 0; k < plan.count(); ++k) {
    // Dots whose centres fall outside the zone are added to the nearest edge cell.
    const int i = std::clamp(int(std::floor(plan.x[k] / dx)), 0, r.columns - 1);
    const int j = std::clamp(int(std::floor(plan.y[k] / dy)), 0, r.rows - 1);
    const double d = plan.diameterOf(k);
    area[std::size_t(j) * std::size_t(r.columns) + std::size_t(i)] += kPi * d * d / 4;
  }
  // Overlapping area within a cell is capped at full coverage.
  for (std::size_t k = 0; k < area.size(); ++k) r.coverage[k] = float(std::min(area[k] / (dx * dy), 1.0));
  return r;
}

}  // namespace parvel
