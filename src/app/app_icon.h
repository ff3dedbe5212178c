#pragma once
// Parvel's icon, drawn in code: a light-guide plate lit from its left edge,
// its dots growing away from the light.
#include <QIcon>
#include <QImage>

namespace parvel {

QImage parvelIconImage(int size);
// The icon with its 16, 32, 48 and 64 pixel images.
QIcon parvelIcon();

}  // namespace parvel
