/*
 * Builds one image that holds each map as a panel of the same pixel size, sized by the largest
 * length and width among the maps. All panels share one colour scale taken from the 1st and 99th
 * percentiles of their pooled values. Each panel is marked with the nine measuring points as
 * 4-pixel black squares, and a colour bar across the bottom shows the colours from low to high.
 */
#include "luminance_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "layout/placement/field_picture.h"
#include "uniformity.h"

namespace parvel {

QImage luminancePicture(const std::vector<const LuminanceMap*>& maps, int longSide) {
  // The scale runs over the middle 98 % of the values: the LEDs' hot spots
  // at the entry edge would otherwise leave the whole plate one colour.
  std::vector<float> all;
  double length = 0, width = 0;
  for (const LuminanceMap* m : maps) {
    all.insert(all.end(), m->value.begin(), m->value.end());
    length = std::max(length, m->length());
    width = std::max(width, m->width());
  }
  if (all.empty()) return {};
  // nth_element reorders the pooled values in place, which is harmless here. The index q·(n−1) is
  // truncated, so with 1001 values the 1 % point is the 11th smallest.
  auto quantile = [&all](double q) {
    const auto at = all.begin() + std::ptrdiff_t(q * double(all.size() - 1));
    std::nth_element(all.begin(), at, all.end());
    return double(*at);
  };
  const double low = quantile(0.01), high = quantile(0.99);
  if (!(length > 0) || !(width > 0)) return {};
  const double scale = longSide / std::max(length, width);
  // Each panel is at least one pixel each way; a 300 × 150 mm zone at 320 pixels gives 320 × 160.
  const int pw = std::max(1, int(std::lround(length * scale))), ph = std::max(1, int(std::lround(width * scale)));
  constexpr int kMargin = 10, kBar = 16;
  const int n = int(maps.size());
  QImage image(n * pw + (n + 1) * kMargin, ph + 3 * kMargin + kBar, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int k = 0; k < n; ++k) {
    const LuminanceMap& m = *maps[std::size_t(k)];
    // A map without values leaves its panel white, but the panel's slot is still reserved.
    if (m.value.empty()) continue;
    const int left = kMargin + k * (pw + kMargin);
    QImage panel(pw, ph, QImage::Format_RGB32);
    for (int py = 0; py < ph; ++py) {
      // Y upward, light entering at the left edge.
      const double y = m.width() * (ph - py - 0.5) / ph;
      QRgb* line = reinterpret_cast<QRgb*>(panel.scanLine(py));
      for (int px = 0; px < pw; ++px) line[px] = fieldColour(m.valueAt(m.length() * (px + 0.5) / pw, y), low, high);
    }
    painter.drawImage(left, kMargin, panel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const MeasuringPoint& p : ninePoints(m.length(), m.width())) {
      const double px = left + p.x / m.length() * pw, py = kMargin + ph - p.y / m.width() * ph;
      painter.drawRect(QRectF(px - 2, py - 2, 4, 4));
    }
  }
  const int barTop = 2 * kMargin + ph, barWidth = image.width() - 2 * kMargin;
  for (int i = 0; i < barWidth; ++i) {
    // Pixel i of the bar gets the colour for i on a scale of 0 to barWidth−1, so the bar spans the
    // same colours as low to high on the panels.
    painter.setPen(QColor(fieldColour(i, 0, std::max(1, barWidth - 1))));
    painter.drawLine(kMargin + i, barTop, kMargin + i, barTop + kBar);
  }
  return image;
}

}  // namespace parvel
