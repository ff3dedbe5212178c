/*
 * Builds a zone table's rows from the LED count, pitch and zone size in the layout parameters,
 * then fills header cells and default body values: coverage for Density, diameters for Diameter.
 * Each row's body value depends on its distance from a plate edge or from the midpoint between
 * LEDs. Below a threshold the value stays at the kind's base; above it, it grows at a rate per mm.
 * densityRange separately gives the coverage bounds for a dot diameter and gap.
 */
#include "zone_table.h"

#include <cmath>

#include "common/numbers.h"

namespace parvel {
namespace {

struct KindConstants {
  float base;
  float growth;  // per mm
  int decimals;
};

KindConstants constantsOf(ZoneTableKind kind, const LayoutParams& params) {
  // Density starts at 8 and grows 0.4 per mm, shown as whole numbers; Diameter starts at the
  // initial diameter in slot 1 and grows 0.004 per mm, shown with two decimals.
  if (kind == ZoneTableKind::Density) return {8.0f, 0.4f, 0};
  return {float(params[1]), 0.004f, 2};
}

// Below only by more than kTolerance, so values equal within tolerance do not count as below.
bool below(float a, float b) { return a - b < -float(kTolerance); }

}  // namespace

void shadeZoneTableHeaders(ZoneTable& table) {
  const QColor header = table.headerBackground();
  for (int c = 0; c < table.columnCount(); ++c) table.setBackground(0, c, header);
  for (int r = 0; r < table.rowCount(); ++r) {
    table.setBackground(r, 0, header);
    table.setAlignment(r, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
}

bool BuildZoneTable(ZoneTable& table, ZoneTableKind kind, const LayoutParams& params) {
  // Truncated before the check, so 2.7 LEDs become 2; fabs also rejects large negative counts.
  const float ledCount = std::trunc(float(params[7]));
  if (std::fabs(ledCount) > float(kMaxZoneTableLeds)) return false;
  const int n = int(ledCount);
  const float p = float(params[8]);
  const float length = float(params[9]);
  const float width = float(params[10]);
  const KindConstants k = constantsOf(kind, params);
  auto body = [&](float value) { return toFixed(double(value), k.decimals); };

  // Gap from a plate edge to the outermost LED centre, with the LEDs centred: width 20, n 3, p 5
  // gives (20 - 10) / 2 = 5.
  const float margin = (width - float(n - 1) * p) / 2.0f;
  const float mid = below(p, 4.0f) ? k.base : k.base + k.growth * p / 2.0f;
  const float edge = below(margin, 2.0f) ? k.base : k.base + k.growth * margin;

  // Header row, two plate edges, n LED centres and n - 1 midpoints: n 3 gives 8 rows.
  const int rows = 2 * n + 2;
  table.setRowCount(rows);
  const int lastColumn = table.columnCount() - 1;
  const int lastRow = table.rowCount() - 1;
  shadeZoneTableHeaders(table);

  table.setText(0, 1, QStringLiteral("0"));
  if (!isAbove(numberOfF(table.text(0, 2)), 0.0)) table.setText(0, 2, QStringLiteral("3"));
  table.setText(0, lastColumn, toTextF(length));

  if (kind == ZoneTableKind::Density) {
    // Length 20 gives 16, raised to 18; length 50 gives 28.
    float far = 0.4f * length + 8.0f;
    if (below(far, 18.0f)) far = 18.0f;
    table.setText(1, lastColumn, toFixed(double(far), 0));
  }

  table.setText(1, 0, toTextF(width));
  table.setText(1, 1, body(edge));
  table.setText(lastRow, 0, QStringLiteral("0"));
  table.setText(lastRow, 1, body(edge));
  // Two rows (n 0) hold only the plate edges.
  if (rows <= 3) return true;

  // Centre row is an LED when n is odd and a midpoint when even; the loop below writes the same Y
  // there again.
  const int centre = rows / 2;
  table.setText(centre, 0, toFixed(double(width / 2.0f), 2));
  table.setText(centre, 1, body(n % 2 != 0 ? k.base : mid));
  if (n <= 1) return true;

  table.setText(rows - 2, 0, toFixed(double(margin), 2));
  table.setText(rows - 2, 1, body(k.base));
  // Rows climb by half a pitch from the lowest LED, with odd steps on midpoints: margin 5, p 5
  // gives rows 5 to 2 the Y values 7.5, 10, 12.5 and 15.
  float y = margin;
  for (int i = 1; i <= 2 * (n - 1); ++i) {
    y += p / 2.0f;
    table.setText(rows - 2 - i, 0, toFixed(double(y), 2));
    table.setText(rows - 2 - i, 1, body(i % 2 != 0 ? mid : k.base));
  }
  return true;
}

// Diameter 1, gap 1: side 18, block 324, dot 0.785, so maximum 63.6 / 260.4 ≈ 0.244 and minimum ≈
// 0.0024.
DensityRange densityRange(float diameter, float gap) {
  const float pi = 3.1415926535f;
  const float r = diameter / 2.0f;
  const float side = 9.0f * (2.0f * r + gap);
  const float block = side * side;
  const float dot = pi * r * r;
  const float allDots = 81.0f * dot;
  DensityRange range;
  range.maximum = allDots / (block - allDots);
  range.minimum = dot / (block - dot);
  return range;
}

}  // namespace parvel
