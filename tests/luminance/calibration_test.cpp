/*
 * Checks `calibrateOptics` on a synthetic plate. Nine meter readings are predicted with known
 * optics and multiplied by a scale, and the fit must recover extraction, absorption and scale from
 * them. A reading pattern the model cannot produce must still fit, but with a large worst error
 * and a poor verdict. Too few readings, or any reading at or below zero, are refused with a fixed
 * message.
 */
#include "luminance/calibration.h"

#include <gtest/gtest.h>

#include "luminance/coverage_raster.h"
#include "luminance/uniformity.h"

namespace parvel {
namespace {

// A 300 x 200 mm plate whose coverage grows along X, ten LEDs.
struct SamplePlate {
  CoverageRaster coverage = emptyRaster(300, 200, 2);
  LedRow leds;
  SamplePlate() {
    for (int i = 0; i < coverage.columns; ++i)
      for (int j = 0; j < coverage.rows; ++j) coverage.at(i, j) = float(0.04 + 0.3 * i / coverage.columns);
    // LEDs sit at Y 10, 30, …, 190, one in the middle of each 20 mm stretch of the 200 mm edge.
    for (int k = 0; k < 10; ++k) leds.y.push_back(10 + 20 * k);
  }
  std::vector<double> readings(const PlateOptics& optics, double scale) const {
    const LuminanceMap map = predictLuminance(coverage, leds, optics);
    std::vector<double> r;
    // `scale` multiplies every reading alike, standing for the meter's units; the fit must find it
    // as `fit.scale`.
    for (const MeasuringPoint& p : ninePoints(map.length(), map.width())) r.push_back(scale * meterReading(map, p));
    return r;
  }
};

TEST(CalibrationTest, RecoversExtractionAndAbsorptionFromNineReadings) {
  const SamplePlate plate;
  PlateOptics truth;
  truth.extraction = 0.035;
  truth.absorption = 0.002;
  truth.farReflectance = 0.5;
  const std::vector<double> measured = plate.readings(truth, 4200);

  // The start differs from the truth only in extraction and absorption, so `farReflectance` must
  // come back unchanged.
  PlateOptics start = truth;
  start.extraction = 0.1;
  start.absorption = 0.0005;
  const Calibration fit = calibrateOptics(plate.coverage, plate.leds, start, measured);
  ASSERT_TRUE(fit.fitted) << fit.why.toStdString();
  EXPECT_NEAR(fit.optics.extraction / truth.extraction, 1, 0.02);
  EXPECT_NEAR(fit.optics.absorption / truth.absorption, 1, 0.05);
  EXPECT_NEAR(fit.scale / 4200, 1, 0.03);
  EXPECT_LT(fit.worstError, 0.002);
  EXPECT_EQ(fit.optics.farReflectance, 0.5);
  EXPECT_TRUE(calibrationVerdict(fit).contains(QStringLiteral("拟合良好")));
}

TEST(CalibrationTest, SaysHowBadlyAPoorSampleFits) {
  // Readings no plate of this design can give: bright far from the LEDs in
  // one corner only.
  const SamplePlate plate;
  std::vector<double> measured = plate.readings(PlateOptics{}, 1000);
  // Only the third reading is tripled, so no single scale and set of optics can match all nine.
  measured[2] *= 3;
  const Calibration fit = calibrateOptics(plate.coverage, plate.leds, PlateOptics{}, measured);
  ASSERT_TRUE(fit.fitted);
  EXPECT_GT(fit.worstError, 0.15);
  EXPECT_TRUE(calibrationVerdict(fit).contains(QStringLiteral("拟合不佳")));
}

TEST(CalibrationTest, RefusesMissingOrNonPositiveReadings) {
  const SamplePlate plate;
  const struct {
    std::vector<double> measured;
    const char* why;
  } cases[] = {
      {{1, 2, 3}, "需要九个测量值。"},
      {{1, 1, 1, 1, 0, 1, 1, 1, 1}, "测量值必须都大于0。"},
      {{1, 1, 1, 1, -2, 1, 1, 1, 1}, "测量值必须都大于0。"},
  };
  // Each case checks the exact message as well as the refusal.
  for (const auto& c : cases) {
    const Calibration fit = calibrateOptics(plate.coverage, plate.leds, PlateOptics{}, c.measured);
    EXPECT_FALSE(fit.fitted);
    EXPECT_EQ(fit.why, QString::fromUtf8(c.why));
  }
}

}  // namespace
}  // namespace parvel
