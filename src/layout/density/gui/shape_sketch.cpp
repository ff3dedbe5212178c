#include "shape_sketch.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace parvel {
namespace {

void arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  const QLineF line(to, from);
  for (double turn : {25.0, -25.0}) {
    QLineF head = line;
    head.setLength(6);
    head.setAngle(line.angle() + turn);
    p.drawLine(head);
  }
}

void dimension(QPainter& p, QPointF a, QPointF b, const QString& label, QPointF at) {
  arrow(p, (a + b) / 2, a);
  arrow(p, (a + b) / 2, b);
  p.drawText(at, label);
}

}  // namespace

QPixmap shapeSketch(const QString& shape, const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(16, 16, -16, -24);
  const QPointF c = area.center();
  const double r = std::min(area.width(), area.height()) / 2;
  QPen outline(Qt::black, 1.5);
  QPen measure(QColor(200, 0, 0), 1);
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);

  p.setPen(outline);
  if (shape == QLatin1String("circle")) {
    p.drawEllipse(c, r, r);
    p.setPen(measure);
    dimension(p, c - QPointF(r, 0), c + QPointF(r, 0), QStringLiteral("直径"), c + QPointF(-12, -6));
  } else if (shape == QLatin1String("ellipse")) {
    p.drawEllipse(c, r, r * 0.6);
    p.setPen(measure);
    dimension(p, c - QPointF(r, 0), c + QPointF(r, 0), QStringLiteral("X"), c + QPointF(r / 2, -4));
    dimension(p, c - QPointF(0, r * 0.6), c + QPointF(0, r * 0.6), QStringLiteral("Y"),
              c + QPointF(4, r * 0.3));
  } else if (shape == QLatin1String("rectangle")) {
    const QRectF box(c - QPointF(r, r * 0.6), c + QPointF(r, r * 0.6));
    p.drawRect(box);
    p.setPen(measure);
    dimension(p, box.bottomLeft() + QPointF(0, 8), box.bottomRight() + QPointF(0, 8),
              QStringLiteral("X"), box.bottomLeft() + QPointF(r - 4, 20));
    dimension(p, box.topRight() + QPointF(6, 0), box.bottomRight() + QPointF(6, 0),
              QStringLiteral("Y"), box.topRight() + QPointF(-4, r * 0.6));
  } else if (shape == QLatin1String("polygon")) {
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
      const double a = qDegreesToRadians(60.0 * i);
      hexagon << c + QPointF(r * std::cos(a), -r * std::sin(a));
    }
    p.drawPolygon(hexagon);
    p.setPen(measure);
    dimension(p, hexagon[3], hexagon[0], QStringLiteral("对角线"), c + QPointF(-18, 14));
    p.drawArc(QRectF(c - QPointF(r / 3, r / 3), QSizeF(r / 1.5, r / 1.5)), 0, 60 * 16);
    p.drawLine(c, hexagon[1]);
    p.drawText(c + QPointF(r / 3, -r / 4), QStringLiteral("角度"));
  } else {
    return QPixmap();
  }
  return pixmap;
}

}  // namespace parvel
