#pragma once
// The coverage the light model reads, from a design's target field or from
// the dots of a plan.
#include "layout/placement/dot_plan.h"
#include "layout/placement/target_field.h"
#include "plate_model.h"

namespace parvel {

// Cells of about `cell` mm over a zone: a whole number of them along each side.
CoverageRaster emptyRaster(double length, double width, double cell);

// A laser field: coverage in percent of the uncovered area.
CoverageRaster rasterFromCoverageField(const TargetField& percent, double cell);

// The pitches of a smart layout: X and Y pitch each run linearly from the
// entry edge to the far end.
struct DotPitches {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double atX(double x, double length) const { return x1 + (x2 - x1) * (length > 0 ? x / length : 0); }
  double atY(double x, double length) const { return y1 + (y2 - y1) * (length > 0 ? x / length : 0); }
};
// A smart field: one dot of the field's diameter in every pitch rectangle.
CoverageRaster rasterFromDiameterField(const TargetField& diameters, const DotPitches& pitches, double cell);

// The dots of a plan, each counted whole in the cell of its centre.
CoverageRaster rasterFromPlan(const DotPlan& plan, double cell);

}  // namespace parvel
