#pragma once
// One dot of each shape, drawn through the model space. Each returns the new
// entity and makes it the connection's last dot entity.
#include "cad_connection.h"

namespace parvel::cad {

enum class DotShape { Circle = 0, Ellipse = 1, Bar = 2, Polygon = 3 };

Entity DrawCircleDot(CadConnection& cad, const CadPoint& center, float radius);
Entity DrawEllipseDot(CadConnection& cad, const CadPoint& center, float xLength, float yWidth);
Entity DrawRectangleDot(CadConnection& cad, const CadPoint& center, float xLength, float yWidth);
Entity DrawBarDot(CadConnection& cad, const CadPoint& center, float length, float width);
Entity DrawPolygonDot(CadConnection& cad, const CadPoint& center, float diagonal, int sides,
                      float angleDegrees);

}  // namespace parvel::cad
