/*
 * Computes a 9 x 9 lattice of dot centres for one unit area and draws it, with the area's outline,
 * at a picked corner.
 */
#include "dot_grid_test.h"

#include "unit_area.h"

namespace parvel {

std::vector<cad::CadPoint> dotGridCentres(const cad::CadPoint& corner) {
  const float a = kGroupDotRadius, b = kGroupDotGap;
  // Neighbouring centres are two radii plus the gap apart.
  const float pitch = 2 * a + b;
  // The first centre sits a radius plus half a gap in from the corner, half a pitch.
  const float offset = a + b / 2;
  std::vector<cad::CadPoint> centres;
  centres.reserve(81);
  // j steps along X in the outer loop, so each column along Y is complete before the next.
  for (int j = 1; j <= 9; ++j)
    for (int k = 1; k <= 9; ++k)
      centres.push_back({corner.x + double(offset) + double(pitch) * (j - 1),
                         corner.y + double(offset) + double(pitch) * (k - 1), corner.z});
  return centres;
}

bool DotGridTest(cad::CadConnection& cad) {
  // The connection is refreshed before the prompt, and the model space is checked after it.
  cad.RefreshCadConnection();
  if (!cad.PickStartPoint(QStringLiteral("请输入起始点:"))) return false;
  cad::ModelSpace* space = cad.modelSpace();
  if (!space) return false;
  const cad::CadPoint corner = cad.startPoint();
  DrawUnitAreaOutline(cad, corner);
  for (const cad::CadPoint& centre : dotGridCentres(corner))
    space->AddCircle(centre, double(kGroupDotRadius)).Update();
  return true;
}

}  // namespace parvel
