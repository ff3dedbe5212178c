#pragma once
// Names of the parameter sketches and example pictures the layout windows
// show; the window model holds the name in its picture control's text and
// the Qt window draws the picture it names.
#include <QString>

namespace parvel::pictures {

inline const QString kCircleSketch = QStringLiteral("sketch_circle");
inline const QString kEllipseSketch = QStringLiteral("sketch_ellipse");
inline const QString kRectangleSketch = QStringLiteral("sketch_rectangle");
inline const QString kPolygonSketch = QStringLiteral("sketch_polygon");
inline const QString kOneSidedStaggered = QStringLiteral("example_one_staggered");
inline const QString kOneSidedVertical = QStringLiteral("example_one_vertical");
inline const QString kTwoSidedStaggered = QStringLiteral("example_two_staggered");
inline const QString kTwoSidedVertical = QStringLiteral("example_two_vertical");

}  // namespace parvel::pictures
