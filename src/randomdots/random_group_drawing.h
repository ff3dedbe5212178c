#pragma once
// Generating groups into the drawing: from a picked corner, each group's
// outline and circles in a row along +X, 10 apart. Each group is handed on
// (to be stored) right after it has been drawn, so a batch that is stopped
// keeps what it drew.
#include <QString>
#include <functional>

#include "cad/cad_connection.h"
#include "random_dot_generator.h"

namespace parvel {

struct GeneratedGroup {
  int index = 0;        // 1-based within the batch
  cad::CadPoint corner;
  int dots = 0;         // as drawn, never more than asked for or 90
  QString className;    // "Dots-" + dots
  QString coordinates;  // CoordinateText of the dots, as generated
};

// Distance between the corners of neighbouring groups of a batch.
inline constexpr double kGroupSpacing = 10;

QString groupClassName(int dots);

// Asks for the corner with "请输入起始点:" and draws `groups` groups of
// `count` dots. False when the prompt was cancelled or no drawing is open:
// nothing is drawn then.
bool DrawRandomGroups(cad::CadConnection& cad, int count, int groups, const DotGeneration& generation,
                      const std::function<void(const GeneratedGroup&)>& drawn);

}  // namespace parvel
