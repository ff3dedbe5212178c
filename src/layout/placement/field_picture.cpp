/*
 * Paints fields as RGB images on a five-stop colour scale. fieldColour maps a value linearly
 * between low and high onto blue, cyan, green, yellow and red. paintTarget samples the field at
 * each pixel centre. coverageMapPicture sets the target and the achieved coverage, window by
 * window, side by side on one range from coverageMapRange, with a gradient bar below.
 */
#include "field_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>


namespace parvel {

QRgb fieldColour(double value, double low, double high) {
  // An empty or reversed range paints everything at mid-scale. Values outside the range are
  // clamped to its ends.
  const double t = high > low ? std::clamp((value - low) / (high - low), 0.0, 1.0) : 0.5;
  // Blue, cyan, green, yellow, red.
  static const int stops[5][3] = {
      {40, 60, 200}, {40, 190, 220}, {70, 200, 80}, {240, 220, 50}, {220, 50, 40}};
  const double s = t * 4;
  // For example, t = 0.6 gives s = 2.4, so segment 2 (green to yellow) with f = 0.4. The min keeps
  // t = 1 on segment 3 with f = 1, so i + 1 stays inside the table.
  const int i = std::min(3, int(s));
  const double f = s - i;
  auto mix = [&](int c) { return int(std::lround(stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f)); };
  return qRgb(mix(0), mix(1), mix(2));
}

namespace {

QSize pictureSize(double length, double width, int longSide) {
  if (!(length > 0) || !(width > 0)) return {1, 1};
  // The longer side gets longSide pixels: a 300 x 100 zone with longSide 600 becomes 600 x 200.
  const double scale = longSide / std::max(length, width);
  return {std::max(1, int(std::lround(length * scale))), std::max(1, int(std::lround(width * scale)))};
}

QImage paintTarget(const TargetField& field, QSize size, double low, double high) {
  QImage image(size, QImage::Format_RGB32);
  for (int py = 0; py < size.height(); ++py) {
    // Image row 0 is the top, so y is measured from the bottom edge to make Y point upward.
    const double y = field.width() * (size.height() - py - 0.5) / size.height();
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(py));
    for (int px = 0; px < size.width(); ++px)
      line[px] = fieldColour(field.value(field.length() * (px + 0.5) / size.width(), y), low, high);
  }
  return image;
}

}  // namespace

QImage targetPicture(const TargetField& field, int longSide) {
  const QSize size = pictureSize(field.length(), field.width(), longSide);
  return paintTarget(field, size, field.minimum(), field.maximum());
}

ValueRange coverageMapRange(const TargetField& field, const CoverageCheck& check) {
  // The range starts at the target's extremes and widens to take in every achieved value, so both
  // panels share one scale.
  ValueRange range{field.minimum(), field.maximum()};
  for (const CoverageWindow& w : check.windows) {
    range.low = std::min(range.low, w.achieved);
    range.high = std::max(range.high, w.achieved);
  }
  return range;
}

QImage coverageMapPicture(const TargetField& field, const CoverageCheck& check, int longSide) {
  const ValueRange range = coverageMapRange(field, check);
  const double low = range.low, high = range.high;
  const QSize panel = pictureSize(field.length(), field.width(), longSide);
  // No lettering: the batch tool paints without a font system; the scale's
  // ends are reported beside the picture.
  constexpr int kMargin = 10, kBar = 16;
  QImage image(panel.width() * 2 + 3 * kMargin, panel.height() + 3 * kMargin + kBar,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawImage(kMargin, kMargin, paintTarget(field, panel, low, high));
  if (check.columns > 0 && check.rows > 0) {
    const double cw = double(panel.width()) / check.columns, ch = double(panel.height()) / check.rows;
    const int left = 2 * kMargin + panel.width();
    for (int row = 0; row < check.rows; ++row)
      for (int col = 0; col < check.columns; ++col) {
        const CoverageWindow& w = check.windows[std::size_t(row) * std::size_t(check.columns) + std::size_t(col)];
        // Window row 0 is the bottom row, so it is drawn at the panel's lower edge.
        const QRectF cell(left + col * cw, kMargin + panel.height() - (row + 1) * ch, cw, ch);
        painter.fillRect(cell, QColor(fieldColour(w.achieved, low, high)));
      }
  }
  const int barTop = kMargin + panel.height() + kMargin;
  const int barWidth = image.width() - 2 * kMargin;
  for (int i = 0; i < barWidth; ++i) {
    // Values run evenly from low to high across the bar. The max avoids dividing by zero when the
    // bar is one pixel wide.
    painter.setPen(QColor(fieldColour(low + (high - low) * i / std::max(1, barWidth - 1), low, high)));
    painter.drawLine(kMargin + i, barTop, kMargin + i, barTop + kBar);
  }
  return image;
}

}  // namespace parvel
