#pragma once
// The parameter sketches of the layout windows: a small line drawing of the
// dot shape with the sizes its fields ask for, each named as the window's
// own fields name it.
#include <QPainter>
#include <QString>

#include "common/form_model.h"

namespace parvel {

enum class SketchShape { Circle, Ellipse, Rectangle, Polygon };

struct SketchLabels {
  QString ellipseX = QStringLiteral("X"), ellipseY = QStringLiteral("Y");
  QString rectangleX = QStringLiteral("X"), rectangleY = QStringLiteral("Y");
  QString diagonal = QStringLiteral("对角线"), angle = QStringLiteral("角度");
};

// The size a field label names, without the dot it belongs to:
// "初始X轴长度" gives "X轴长度", "入光点Y轴高" "Y轴高", "初始对角线长度" "对角线长度".
QString measureName(const QString& fieldLabel);

// From the first ellipse, rectangle and polygon fields of a layout window
// (编辑框_椭圆1 and 2, 编辑框_矩形1 and 2, 编辑框_多边形1 and the angle field);
// what the model lacks keeps its default.
SketchLabels sketchLabels(const FormModel& model);

// Paints the sketch into `area` (about 120 pixels square or more).
void paintShapeSketch(QPainter& painter, const QRectF& area, SketchShape shape,
                      const SketchLabels& labels);

}  // namespace parvel
