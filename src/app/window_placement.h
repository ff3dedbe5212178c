#pragma once
// Where a design window first opens: beside the main window's toolbar, so
// neither hides the other, and wholly on the screen.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace parvel {

// Right of `anchor` (the main window's frame) with a small gap, tops
// aligned; left of it when the right side has no room; then held inside
// `available`.
QPoint designWindowPlace(const QRect& anchor, const QSize& window, const QRect& available);

}  // namespace parvel
