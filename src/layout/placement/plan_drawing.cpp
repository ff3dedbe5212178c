/*
 * Draws a plan's dots in order, one circle per dot at the origin plus the dot's zone position,
 * then updates the last drawn entity once and reports completion.
 */
#include "plan_drawing.h"

#include "cad/dot_primitives.h"

namespace parvel {

std::size_t drawPlan(cad::CadConnection& cad, const DotPlan& plan, const cad::CadPoint& origin,
                     const DrawProgress& progress) {
  constexpr std::size_t kProgressStep = 1 << 16;
  const std::size_t n = plan.count();
  for (std::size_t i = 0; i < n; ++i) {
    // The progress callback is asked every 65536 dots, never before the first, and a false answer
    // returns the count drawn so far.
    if (progress && i % kProgressStep == 0 && i > 0 && !progress(double(i) / double(n))) return i;
    const cad::CadPoint centre{origin.x + plan.x[i], origin.y + plan.y[i], origin.z};
    cad::DrawCircleDot(cad, centre, plan.diameterOf(i) / 2.0f);
  }
  cad::Entity last = cad.lastDot();
  if (!last.isNull()) last.Update();
  if (progress) progress(1.0);
  return n;
}

}  // namespace parvel
