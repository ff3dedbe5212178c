#pragma once
// Uniformity as a backlight is measured: the luminance at the nine or
// thirteen standard points of the active area, the lowest over the highest.
#include <vector>

#include "plate_model.h"

namespace parvel {

struct MeasuringPoint {
  double x, y;  // zone coordinates, mm
};

// Nine points on the centres of a 3 x 3 division of the area (1/6, 1/2 and
// 5/6 of each side), numbered as a meter is moved over a backlight: the row
// farthest from Y = 0 first, each row from the entry edge outward.
std::vector<MeasuringPoint> ninePoints(double length, double width);
// The nine and four more toward the corners, 1/12 of each side in.
std::vector<MeasuringPoint> thirteenPoints(double length, double width);

// The luminance a meter reads at a point: the map's mean over a spot of
// `spot` mm diameter (at least one cell).
double meterReading(const LuminanceMap& map, const MeasuringPoint& point, double spot = 5.0);

struct Uniformity {
  double ninePoint = 0;      // min / max over the nine points
  double thirteenPoint = 0;  // min / max over the thirteen points
  double map = 0;            // min / max over the map's cells from X = mapFrom on
  double mean = 0;           // the map's mean
  std::vector<double> nine;  // the nine readings in the points' order
};

// `mapFrom`: where the map's own figure starts. Right at the entry edge the
// LEDs shine through as bright fans with dark gaps between them (the dark
// zone of the table, hidden under the frame), and every plate would score
// nought there.
Uniformity measureUniformity(const LuminanceMap& map, double spot = 5.0, double mapFrom = 0);

// min / max of `values` (0 when empty or all dark).
double lowOverHigh(const std::vector<double>& values);

}  // namespace parvel
