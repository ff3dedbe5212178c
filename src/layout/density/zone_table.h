#pragma once
// The zone table of the density windows: row 0 holds X distances from the
// light-entry edge, column 0 the Y of the plate edges, LED centres and the
// midpoints between LEDs; body cells hold coverage (%) or diameters (mm).
#include "common/grid/grid_model.h"
#include "layout/layout_params.h"

namespace parvel {

using ZoneTable = GridModel;

enum class ZoneTableKind { Density, Diameter };

// A window's grid when it opens.
inline constexpr int kZoneTableRows = 8;
inline constexpr int kZoneTableColumns = 4;
// More LEDs than this leave the table as it is: a mistyped count must not
// make a grid of millions of rows.
inline constexpr int kMaxZoneTableLeds = 10000;

// Shades row 0 and column 0 in the header colour and right-aligns column 0.
void shadeZoneTableHeaders(ZoneTable& table);

// Lays the rows out from the LED count and pitch in slots 7 and 8, the zone
// size in slots 9 and 10 (and the initial diameter in slot 1 for Diameter)
// and fills the defaults. Only the row count changes; cells of columns 2 and
// beyond keep their texts. False, with the table untouched, when the LED
// count is beyond kMaxZoneTableLeds.
bool BuildZoneTable(ZoneTable& table, ZoneTableKind kind, const LayoutParams& params);

// Coverage bounds of equal round dots of diameter d and minimum gap g in a
// block of 9 x 9 sites: all 81 sites filled, and one. Ratios against the
// uncovered area (multiply by 100 for percent).
struct DensityRange {
  float maximum = 0;
  float minimum = 0;
};
DensityRange densityRange(float diameter, float gap);

}  // namespace parvel
