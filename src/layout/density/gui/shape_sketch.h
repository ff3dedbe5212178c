#pragma once
// The explanatory pictures of the density windows' shape groups: small line
// drawings of the dot shape with the sizes the fields ask for.
#include <QPixmap>
#include <QString>

#include "gui/shape_sketches.h"

namespace parvel {

// `shape` is the picture name the window model gives: circle, ellipse,
// rectangle or polygon. An unknown name gives an empty picture.
QPixmap shapeSketch(const QString& shape, const QSize& size, const SketchLabels& labels);

}  // namespace parvel
