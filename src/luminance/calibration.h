#pragma once
// Fitting the plate's extraction strength and absorption to the nine
// readings of a sample made from a design.
#include <QString>
#include <vector>

#include "plate_model.h"

namespace parvel {

struct Calibration {
  bool fitted = false;
  QString why;                     // why nothing was fitted
  PlateOptics optics;              // the fitted extraction and absorption, the rest as given
  double scale = 0;                // reading per unit of the model's luminance
  std::vector<double> predicted;   // the fitted model's nine readings
  double rmsError = 0;             // relative, over the nine points
  double worstError = 0;           // relative, the point farthest off
};

// `measured` holds the nine readings in the order of ninePoints; `start`
// gives the optics the fit starts from and keeps fixed apart from extraction
// and absorption.
Calibration calibrateOptics(const CoverageRaster& coverage, const LedRow& leds, const PlateOptics& start,
                            const std::vector<double>& measured);

// How well the fit holds, in words for the designer.
QString calibrationVerdict(const Calibration& fit);

}  // namespace parvel
