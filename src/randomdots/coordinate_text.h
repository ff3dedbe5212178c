#pragma once
// The stored form of a group's dots: x then y of each dot, relative to the
// corner of its unit area, in the shortest decimal form, separated by single
// spaces.
#include <QString>
#include <QStringList>
#include <vector>

#include "cad/automation.h"

namespace parvel {

QString CoordinateText(const std::vector<cad::CadPoint>& dots);
// The same for (x, y) pairs already brought to their stored values.
QString CoordinateText(const std::vector<std::pair<double, double>>& pairs);

// The numbers of a stored text as the tokens between single spaces, as they
// are read back into the library's grid.
QStringList coordinateTokens(const QString& text);

}  // namespace parvel
