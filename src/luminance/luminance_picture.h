#pragma once
// Colour pictures of predicted luminance: the map in the target preview's
// colours (dark blue to red) over the middle 98 % of its values, the nine measuring points as small
// black squares, a colour bar below. No lettering: the batch tool paints
// without a font system, and the figures are given beside the picture.
#include <QImage>
#include <vector>

#include "plate_model.h"

namespace parvel {

// One map, or several side by side on one scale (an original and its tuned
// table), each `longSide` pixels along the zone's longer side.
QImage luminancePicture(const std::vector<const LuminanceMap*>& maps, int longSide = 480);

}  // namespace parvel
