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

QRect applySizeRule(const QRect& geometry, int screenRight, int screenBottom) {
  int left = geometry.x();
  int top = geometry.y();
  // No larger than the screen, so that keeping the right edge on it cannot
  // push the left edge off.
  int width = std::clamp(geometry.width(), kMinimumWidth, std::max(kMinimumWidth, screenRight));
  int height = std::clamp(geometry.height(), kMinimumHeight,
                          std::max(kMinimumHeight, screenBottom - kMinimumTop));
  if (top < kMinimumTop) top = kMinimumTop;
  if (left < 0) left = 0;
  if (isAbove(left, double(screenRight) - width)) left = std::max(0, screenRight - width);
  if (double(top) + height > double(screenBottom)) top = std::max(kMinimumTop, screenBottom - height);
  return {left, top, width, height};
}

QRect geometryFromTexts(const QString& left, const QString& top, const QString& width,
                        const QString& height, int screenRight, int screenBottom) {
  return applySizeRule(QRect(toPixels(numberOf(left)), toPixels(numberOf(top)),
                             toPixels(numberOf(width)), toPixels(numberOf(height))),
                       screenRight, screenBottom);
}

}  // namespace parvel
