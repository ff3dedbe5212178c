/*
 * Draws a batch of groups in a row from one picked corner. Each group gets its outline, dots
 * generated for the unit area and drawn as circles offset by the group's corner, and its record.
 * That record goes to the callback before the next group starts.
 */
#include "random_group_drawing.h"

#include "coordinate_text.h"
#include "unit_area.h"

namespace parvel {

QString groupClassName(int dots) { return QStringLiteral("Dots-") + QString::number(dots); }

bool DrawRandomGroups(cad::CadConnection& cad, int count, int groups, const DotGeneration& generation,
                      const std::function<void(const GeneratedGroup&)>& drawn) {
  cad.RefreshCadConnection();
  if (!cad.PickStartPoint(QStringLiteral("请输入起始点:"))) return false;
  if (!cad.modelSpace()) return false;
  const cad::CadPoint start = cad.startPoint();
  for (int g = 1; g <= groups; ++g) {
    // Group g's corner lies (g - 1) × kGroupSpacing along +X from the picked point: the third
    // group starts at start.x + 20.
    const cad::CadPoint corner{start.x + (g - 1) * kGroupSpacing, start.y, start.z};
    DrawUnitAreaOutline(cad, corner);
    const std::vector<cad::CadPoint> dots = RandomDotGenerator(
        kGroupDotRadius, kGroupDotGap, count, kUnitAreaSide, kUnitAreaSide, start, generation);
    // The designer may close the drawing while a long generation runs.
    cad::ModelSpace* space = cad.modelSpace();
    if (!space) return false;
    cad::Entity last;
    for (const cad::CadPoint& p : dots) last = space->AddCircle({corner.x + p.x, corner.y + p.y, p.z}, 0.4);
    // Only the last circle is updated; with no dots `last` stays null and the update is skipped.
    if (!last.isNull()) last.Update();
    GeneratedGroup group;
    group.index = g;
    group.corner = corner;
    group.dots = int(dots.size());
    group.className = groupClassName(group.dots);
    group.coordinates = CoordinateText(dots);
    if (drawn) drawn(group);
  }
  return true;
}

}  // namespace parvel
