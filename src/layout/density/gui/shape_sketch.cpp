/*
 * Matches a picture name to a sketch shape and paints it on a white, antialiased pixmap of the
 * asked size, inset 4 pixels on every side.
 */
#include "shape_sketch.h"

#include <QPainter>

namespace parvel {

QPixmap shapeSketch(const QString& shape, const QSize& size, const SketchLabels& labels) {
  static const QString names[] = {QStringLiteral("circle"), QStringLiteral("ellipse"),
                                  QStringLiteral("rectangle"), QStringLiteral("polygon")};
  static const SketchShape shapes[] = {SketchShape::Circle, SketchShape::Ellipse,
                                       SketchShape::Rectangle, SketchShape::Polygon};
  // The names and shapes arrays pair by index; a name matching none falls through to an empty
  // pixmap.
  for (int i = 0; i < 4; ++i) {
    if (shape != names[i]) continue;
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintShapeSketch(p, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(4, 4, -4, -4), shapes[i], labels);
    return pixmap;
  }
  return QPixmap();
}

}  // namespace parvel
