#pragma once
// Colour pictures of a field: the target a placement aims at, and beside it
// the coverage a laser plan achieved, window by window. One colour scale for
// both, low values blue, high values red; X to the right, Y upward.
#include <QImage>

#include "coverage_check.h"
#include "target_field.h"

namespace parvel {

// The colour of `value` on the scale from `low` to `high`.
QRgb fieldColour(double value, double low, double high);

// The target over the zone, the longer side `longSide` pixels.
QImage targetPicture(const TargetField& field, int longSide);

// Target (left) and achieved coverage (right), with a colour bar below that
// runs from the lowest to the highest value of either (coverageMapRange).
QImage coverageMapPicture(const TargetField& field, const CoverageCheck& check, int longSide = 600);

struct ValueRange {
  double low = 0, high = 0;
};
ValueRange coverageMapRange(const TargetField& field, const CoverageCheck& check);

}  // namespace parvel
