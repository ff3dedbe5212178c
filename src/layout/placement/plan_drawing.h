#pragma once
// Draws a plan through the automation interface, one circle primitive per
// dot, the zone's corner (light-entry edge, bottom plate edge) at `origin`.
#include <functional>

#include "cad/cad_connection.h"
#include "dot_plan.h"

namespace parvel {

// Called every few ten thousand dots with the share drawn; false cancels.
using DrawProgress = std::function<bool(double done)>;

// The number of dots drawn (fewer than planned only when cancelled).
std::size_t drawPlan(cad::CadConnection& cad, const DotPlan& plan, const cad::CadPoint& origin,
                     const DrawProgress& progress = {});

}  // namespace parvel
