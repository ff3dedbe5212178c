/*
 * Draws the icon into a transparent square image of any size, scaling every coordinate by that
 * size, and parvelIcon collects four such sizes into one QIcon.
 */
#include "app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace parvel {

QImage parvelIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // Antialiasing stays off at 16 px and below, keeping the smallest icon sharp.
  p.setRenderHint(QPainter::Antialiasing, size > 16);
  const double s = size;
  const QRectF plate(s * 0.06, s * 0.12, s * 0.88, s * 0.76);
  QLinearGradient light(plate.topLeft(), plate.topRight());
  light.setColorAt(0, QColor(255, 236, 150));
  light.setColorAt(1, QColor(70, 130, 200));
  // Outline is s/32 but at least one pixel: 1 px at 16 and 32, 2 px at 64.
  p.setPen(QPen(QColor(30, 60, 110), std::max(1.0, s / 32)));
  p.setBrush(light);
  p.drawRoundedRect(plate, s * 0.08, s * 0.08);
  // Lamp bar on the light-entry edge.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 40));
  p.drawRect(QRectF(s * 0.02, s * 0.18, s * 0.08, s * 0.64));
  // Dots: a few columns, larger away from the lamp.
  p.setBrush(Qt::white);
  // Three by three dots below 32 px, four by four from 32 px up.
  const int columns = size >= 32 ? 4 : 3;
  const int rows = size >= 32 ? 4 : 3;
  for (int c = 0; c < columns; ++c) {
    const double x = plate.left() + plate.width() * (c + 0.7) / (columns + 0.5);
    // Radius grows by 0.02 s per column; at 64 px it goes from 1.6 to 5.44 px.
    const double r = s * (0.025 + 0.02 * c);
    for (int row = 0; row < rows; ++row) {
      const double y = plate.top() + plate.height() * (row + 0.5) / rows;
      p.drawEllipse(QPointF(x, y), r, r);
    }
  }
  return image;
}

QIcon parvelIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(parvelIconImage(size)));
  return icon;
}

}  // namespace parvel
