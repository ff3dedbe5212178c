/*
 * Computes a design window's top-left corner beside an anchor rectangle, kept inside the available
 * area.
 */
#include "window_placement.h"

#include <algorithm>

namespace parvel {

QPoint designWindowPlace(const QRect& anchor, const QSize& window, const QRect& available) {
  constexpr int gap = 8;
  int x = anchor.right() + 1 + gap;
  if (x + window.width() > available.right() + 1) x = anchor.left() - gap - window.width();
  int y = anchor.top();
  // QRect::right() is left+width-1, hence the +1. std::max keeps clamp's bounds ordered when the
  // window is wider than the area, which pins the window to the area's left edge.
  x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - window.width()));
  y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - window.height()));
  return {x, y};
}

}  // namespace parvel
