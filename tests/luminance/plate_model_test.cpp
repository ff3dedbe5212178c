#include "luminance/plate_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "luminance/coverage_raster.h"
#include "plate_tracer.h"

namespace parvel {
namespace {

// One LED on the middle of every row: light enters evenly across the edge
// and the plate behaves as a one-dimensional guide.
LedRow evenRow(const CoverageRaster& r) {
  LedRow leds;
  for (int j = 0; j < r.rows; ++j) leds.y.push_back((j + 0.5) * r.cell);
  return leds;
}

CoverageRaster uniformRaster(double length, double width, double cell, double c) {
  CoverageRaster r = emptyRaster(length, width, cell);
  for (float& v : r.coverage) v = float(c);
  return r;
}

// The light a cell of a uniform plate takes out, from the continuous angle
// integral: power spread evenly in the sine of the angle, each direction
// fading as exp(-mu·path), path = x / cos(theta), mirrored at the far edge.
double uniformCell(double x0, double x1, double length, double mu, double share, double sineCone,
                   double reflectance, double rowPower, double cell) {
  const int steps = 20000;
  double sum = 0;
  for (int k = 0; k < steps; ++k) {
    const double s = sineCone * (k + 0.5) / steps;
    const double stretch = 1 / std::sqrt(1 - s * s);
    auto there = [&](double x) { return std::exp(-mu * x * stretch); };
    double taken = there(x0) - there(x1);
    const double atFar = there(length) * reflectance;
    taken += atFar * (there(length - x1) - there(length - x0));
    sum += taken;
  }
  return sum / steps * share * rowPower / (cell * cell);
}

TEST(PlateModelTest, UniformCoverageFallsOffExponentially) {
  struct Case {
    const char* name;
    double halfAngle, reflectance, absorption;
  };
  const Case cases[] = {
      {"collimated", 0, 0, 0.002},
      {"refraction cone", 90, 0, 0.002},
      {"narrow LED and far reflector", 40, 0.9, 0.004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoverageRaster r = uniformRaster(120, 6, 1, 0.2);
    PlateOptics optics;
    optics.extraction = 0.05;
    optics.absorption = c.absorption;
    optics.farReflectance = c.reflectance;
    optics.ledHalfAngle = c.halfAngle;
    optics.directions = 64;
    optics.ledWidth = 0;
    const LuminanceMap map = predictLuminance(r, evenRow(r), optics);
    const double mu = optics.absorption + optics.extraction * 0.2;
    const double share = optics.extraction * 0.2 / mu;
    const double sineCone = std::sin(coneHalfAngle(optics));
    for (int i = 0; i < r.columns; i += 7) {
      const double expected = uniformCell(i * r.cell, (i + 1) * r.cell, r.length(), mu, share, sineCone,
                                          c.reflectance, 1.0, r.cell);
      for (int j = 0; j < r.rows; ++j) EXPECT_NEAR(map.at(i, j) / expected, 1.0, 1e-3) << "column " << i;
    }
  }
}

TEST(PlateModelTest, InverseDistanceCoverageGivesFlatMap) {
  // Without absorption, taking out 1/(L' - x) of the light per mm leaves
  // (L' - x)/L' of it at x, so every mm gives the same share. L' lies beyond
  // the plate so the coverage stays below 1.
  const double reach = 110, beta = 0.1;
  CoverageRaster r = emptyRaster(100, 8, 0.5);
  for (int i = 0; i < r.columns; ++i)
    for (int j = 0; j < r.rows; ++j) r.at(i, j) = float(1 / (beta * (reach - (i + 0.5) * r.cell)));
  PlateOptics optics;
  optics.extraction = beta;
  optics.absorption = 0;
  optics.ledHalfAngle = 0;
  optics.ledWidth = 0;
  const LuminanceMap map = predictLuminance(r, evenRow(r), optics);
  const double flat = double(r.rows) / r.width() / reach;  // power per mm² of a flat map
  for (float v : map.value) EXPECT_NEAR(v / flat, 1.0, 0.01);
}

TEST(PlateModelTest, NoLightWithoutLedsOrDots) {
  const CoverageRaster dark = uniformRaster(20, 10, 1, 0);
  const LuminanceMap noDots = predictLuminance(dark, LedRow{{5.0}}, PlateOptics{});
  for (float v : noDots.value) EXPECT_EQ(v, 0.0f);
  const CoverageRaster dotted = uniformRaster(20, 10, 1, 0.3);
  const LuminanceMap noLeds = predictLuminance(dotted, LedRow{}, PlateOptics{});
  ASSERT_EQ(noLeds.value.size(), dotted.coverage.size());
  for (float v : noLeds.value) EXPECT_EQ(v, 0.0f);
}

TEST(PlateModelTest, LightIsConservedWithoutAbsorption) {
  // Every bit of light enters, is taken out, or leaves at an end: with a
  // perfect far mirror and dense dots nearly all of it comes out.
  CoverageRaster r = uniformRaster(200, 40, 1, 0.5);
  PlateOptics optics;
  optics.absorption = 0;
  optics.extraction = 0.2;
  optics.farReflectance = 1;
  const LuminanceMap map = predictLuminance(r, LedRow{{10.0, 30.0}}, optics);
  double out = 0;
  for (float v : map.value) out += v * r.cell * r.cell;
  EXPECT_NEAR(out, 2.0, 1e-3);
}

double tracedCoverage(double x) { return 0.05 + 0.3 * x / 32; }

TEST(PlateModelTest, AgreesWithRayTracerOfThinPlate) {
  test::TracedPlate plate;
  plate.length = 32;
  plate.width = 20;
  plate.coverageAt = tracedCoverage;
  plate.leds = {5.0, 15.0};
  PlateOptics optics;
  optics.extraction = plate.planeExtraction();
  optics.absorption = plate.planeAbsorption();
  optics.farReflectance = plate.farReflectance;
  optics.directions = 64;
  optics.ledWidth = plate.dieWidth;
  plate.cone = coneHalfAngle(optics);

  const double block = 4;
  int columns = 0, rows = 0;
  const std::vector<double> traced = test::traceBlocks(plate, block, 800000, 20261213u, &columns, &rows);

  CoverageRaster r = emptyRaster(plate.length, plate.width, 0.25);
  for (int i = 0; i < r.columns; ++i)
    for (int j = 0; j < r.rows; ++j) r.at(i, j) = float(tracedCoverage((i + 0.5) * r.cell));
  const LuminanceMap map = predictLuminance(r, LedRow{plate.leds}, optics);
  const int per = int(std::lround(block / r.cell));
  std::vector<double> model(traced.size(), 0.0);
  for (int i = 0; i < r.columns; ++i)
    for (int j = 0; j < r.rows; ++j) model[std::size_t((j / per) * columns + i / per)] += map.at(i, j) / (per * per);
  double mean = 0;
  for (double v : model) mean += v;
  mean /= double(model.size());
  double worst = 0;
  for (std::size_t k = 0; k < model.size(); ++k) worst = std::max(worst, std::abs(traced[k] - model[k]) / mean);
  EXPECT_LT(worst, 0.03);
  RecordProperty("worst_block_difference_percent", std::to_string(worst * 100));
}

}  // namespace
}  // namespace parvel
