/*
 * Reads a luminance map the way a meter reads a backlight. The standard points are placed as
 * fractions of the map's length and width, and each reading averages the cells whose centres lie
 * inside the spot. measureUniformity turns the readings, and separately the map's cells from
 * mapFrom on, into lowest-over-highest ratios, and adds the mean of the whole map.
 */
#include "uniformity.h"

#include <algorithm>
#include <cmath>

namespace parvel {

std::vector<MeasuringPoint> ninePoints(double length, double width) {
  std::vector<MeasuringPoint> points;
  // Rows run from 5/6 of the width down to 1/6, each from 1/6 of the length to 5/6; a 300 x 200
  // area starts at (50, 166.7).
  for (double fy : {5.0 / 6, 0.5, 1.0 / 6})
    for (double fx : {1.0 / 6, 0.5, 5.0 / 6}) points.push_back({fx * length, fy * width});
  return points;
}

std::vector<MeasuringPoint> thirteenPoints(double length, double width) {
  std::vector<MeasuringPoint> points = ninePoints(length, width);
  for (double fy : {11.0 / 12, 1.0 / 12})
    for (double fx : {1.0 / 12, 11.0 / 12}) points.push_back({fx * length, fy * width});
  return points;
}

double meterReading(const LuminanceMap& map, const MeasuringPoint& point, double spot) {
  if (map.columns <= 0 || map.rows <= 0) return 0;
  // The radius is at least half a cell, so a tiny spot still averages the cell under the point.
  const double r = std::max(spot / 2, map.cell / 2);
  const int i0 = std::max(0, int(std::floor((point.x - r) / map.cell)));
  const int i1 = std::min(map.columns - 1, int(std::floor((point.x + r) / map.cell)));
  const int j0 = std::max(0, int(std::floor((point.y - r) / map.cell)));
  const int j1 = std::min(map.rows - 1, int(std::floor((point.y + r) / map.cell)));
  double sum = 0;
  int count = 0;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const double dx = (i + 0.5) * map.cell - point.x, dy = (j + 0.5) * map.cell - point.y;
      if (dx * dx + dy * dy > r * r) continue;
      sum += map.at(i, j);
      ++count;
    }
  // A point on a cell corner with a half-cell radius reaches no centre (each is 0.707 cells away),
  // so the map's value at the point is taken instead.
  return count > 0 ? sum / count : map.valueAt(point.x, point.y);
}

double lowOverHigh(const std::vector<double>& values) {
  if (values.empty()) return 0;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  // A negative lowest reading counts as 0, and a highest of 0 or less gives 0 rather than a
  // division.
  return *high > 0 ? std::max(0.0, *low) / *high : 0;
}

Uniformity measureUniformity(const LuminanceMap& map, double spot, double mapFrom) {
  Uniformity u;
  if (map.value.empty()) return u;
  std::vector<double> thirteen;
  for (const MeasuringPoint& p : thirteenPoints(map.length(), map.width()))
    thirteen.push_back(meterReading(map, p, spot));
  // thirteenPoints begins with the nine, so its first nine readings are the nine-point ones.
  u.nine.assign(thirteen.begin(), thirteen.begin() + 9);
  u.ninePoint = lowOverHigh(u.nine);
  u.thirteenPoint = lowOverHigh(thirteen);
  // With 0.5 mm cells and mapFrom = 10, columns 20 on are scanned; a mapFrom beyond the map still
  // keeps the last column.
  const int first = std::clamp(int(std::floor(mapFrom / map.cell)), 0, map.columns - 1);
  double low = HUGE_VAL, high = 0, sum = 0;
  for (int j = 0; j < map.rows; ++j)
    for (int i = first; i < map.columns; ++i) {
      low = std::min(low, double(map.at(i, j)));
      high = std::max(high, double(map.at(i, j)));
    }
  u.map = high > 0 ? std::max(0.0, low) / high : 0;
  // The mean covers every cell, including those before mapFrom.
  for (float v : map.value) sum += v;
  u.mean = sum / double(map.value.size());
  return u;
}

}  // namespace parvel
