#pragma once
// Where the main window may be: at least 62 wide and 206 high, its top at
// 50 or below, its left edge on the screen and its right edge no further
// right than the screen's; no wider or higher than the screen, so it stays
// on it.
#include <QRect>
#include <limits>

namespace parvel {

inline constexpr int kMinimumWidth = 62;
inline constexpr int kMinimumHeight = 206;
inline constexpr int kMinimumTop = 50;

// `screenRight` is the x just past the screen's usable area (its available
// width when it starts at 0).
// `screenBottom` is the y just past it.
QRect applySizeRule(const QRect& geometry, int screenRight,
                    int screenBottom = std::numeric_limits<int>::max());

// The saved geometry texts (left, top, width, height), each read as a
// number, rounded to whole pixels, with the size rule applied.
QRect geometryFromTexts(const QString& left, const QString& top, const QString& width,
                        const QString& height, int screenRight,
                        int screenBottom = std::numeric_limits<int>::max());

}  // namespace parvel
