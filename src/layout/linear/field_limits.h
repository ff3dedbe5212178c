#pragma once
// Bounds past which a layout is refused with a message instead of drawn: a
// mistyped pitch or zone length must not hang the program or exhaust memory.
// Real plates stay far below both (a 600 x 400 zone at the default pitches
// holds about eight million dots in under four thousand columns).

namespace parvel {

inline constexpr long long kMaxLayoutColumns = 200000;
inline constexpr long long kMaxLayoutDots = 50000000;
// Polygon dots hold their vertices: a mistyped side count multiplies them.
inline constexpr long long kMaxLayoutVertices = 200000000;

}  // namespace parvel
