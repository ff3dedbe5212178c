#pragma once
// Reading a point typed on the command line.
#include <QStringView>
#include <optional>

#include "cad/automation.h"

namespace parvel::cad {

// "x,y" or "x,y,z" (z 0 when left out); blanks around the numbers are allowed
// and a full-width comma counts as a comma. Anything else, and numbers that
// are not finite, gives nullopt.
std::optional<CadPoint> parseTypedPoint(QStringView text);

}  // namespace parvel::cad
