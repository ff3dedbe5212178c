#pragma once
// The smart layout: columns along X whose pitch runs linearly from the
// initial to the final X pitch, rows whose pitch runs likewise in Y, every
// dot as large as the diameter field asks at its centre.
#include "dot_plan.h"
#include "target_field.h"

namespace parvel {

struct SmartFieldInput {
  float pitchX1 = 0, pitchX2 = 0, pitchY1 = 0, pitchY2 = 0;
  float length = 0, width = 0;  // the zone (the length already halved when two-sided)
  bool crossed = true;          // "交叉": every other column moved by half its Y pitch
  bool twoSided = false;        // mirrored about the far end
};

// Refuses (whyEmpty says where) a field whose dots would overlap.
DotPlan planSmartField(const SmartFieldInput& in, const TargetField& diameters,
                       const PlacementProgress& progress = {});

}  // namespace parvel
