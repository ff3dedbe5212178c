#include "size_rule.h"

#include <QString>
#include <cmath>
#include <limits>

#include "common/numbers.h"

namespace parvel {

namespace {
// A saved number far outside any screen is clamped before it becomes pixels.
int toPixels(double value) {
  constexpr double limit = 1e6;
  if (!std::isfinite(value)) return 0;
  return int(std::lround(std::clamp(value, -limit, limit)));
}
}  // namespace

QRect applySizeRule(const QRect& geometry, int screenRight) {
  int left = geometry.x();
  int top = geometry.y();
  int width = std::max(geometry.width(), kMinimumWidth);
  int height = std::max(geometry.height(), kMinimumHeight);
  if (top < kMinimumTop) top = kMinimumTop;
  if (left < 0) left = 0;
  if (isAbove(left, double(screenRight) - width)) left = screenRight - width;
  return {left, top, width, height};
}

QRect geometryFromTexts(const QString& left, const QString& top, const QString& width,
                        const QString& height, int screenRight) {
  return applySizeRule(QRect(toPixels(numberOf(left)), toPixels(numberOf(top)),
                             toPixels(numberOf(width)), toPixels(numberOf(height))),
                       screenRight);
}

}  // namespace parvel
