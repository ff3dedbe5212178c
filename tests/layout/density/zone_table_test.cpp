#include "layout/density/zone_table.h"

#include <gtest/gtest.h>

#include "common/grid_test_util.h"

using namespace parvel;
using parvel::testing::rowsOf;

namespace {

struct PresetCell {
  int row, column;
  QString text;
};

struct BuildCase {
  const char* name;
  ZoneTableKind kind;
  float leds, pitch, length, width, initialDiameter;
  int columns;
  std::vector<PresetCell> preset;
  QStringList expected;  // every row, cells joined by ";"
};

LayoutParams paramsFor(float leds, float pitch, float length, float width, float d1) {
  LayoutParams p;
  p.create(11);
  p[1] = d1;
  p[7] = leds;
  p[8] = pitch;
  p[9] = length;
  p[10] = width;
  return p;
}

class BuildZoneTableCases : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildZoneTableCases, WritesTheRows) {
  const BuildCase& c = GetParam();
  ZoneTable table(kZoneTableRows, c.columns);
  for (const PresetCell& cell : c.preset) table.setText(cell.row, cell.column, cell.text);
  ASSERT_TRUE(BuildZoneTable(table, c.kind,
                             paramsFor(c.leds, c.pitch, c.length, c.width, c.initialDiameter)));
  EXPECT_EQ(rowsOf(table), c.expected);
}

const BuildCase kCases[] = {
    {"DefaultsDensity", ZoneTableKind::Density, 2, 8, 20, 16, 0.05f, 4, {},
     {";0;3;20", "16;10;;18", "12.00;8;;", "8.00;10;;", "4.00;8;;", "0;10;;"}},
    {"DefaultsDiameter", ZoneTableKind::Diameter, 2, 8, 20, 16, 0.05f, 4, {},
     {";0;3;20", "16;0.07;;", "12.00;0.05;;", "8.00;0.07;;", "4.00;0.05;;", "0;0.07;;"}},
    // One LED: four rows, the centre line carries the base value.
    {"OneLed", ZoneTableKind::Density, 1, 8, 20, 16, 0.05f, 4, {},
     {";0;3;20", "16;11;;18", "8.00;8;;", "0;11;;"}},
    // Three LEDs: the centre row is an LED (base), rows alternate LED/midpoint.
    {"ThreeLeds", ZoneTableKind::Density, 3, 8, 20, 30, 0.05f, 4, {},
     {";0;3;20", "30;11;;18", "23.00;8;;", "19.00;10;;", "15.00;8;;", "11.00;10;;", "7.00;8;;",
      "0;11;;"}},
    // Pitch just under 4 keeps the midpoint at the base value; 4 raises it.
    {"PitchBelowFour", ZoneTableKind::Density, 2, 3.9f, 20, 16, 0.05f, 4, {},
     {";0;3;20", "16;10;;18", "9.95;8;;", "8.00;8;;", "6.05;8;;", "0;10;;"}},
    {"PitchFour", ZoneTableKind::Diameter, 2, 4, 20, 16, 0.05f, 4, {},
     {";0;3;20", "16;0.07;;", "10.00;0.05;;", "8.00;0.06;;", "6.00;0.05;;", "0;0.07;;"}},
    // LEDs wider than the zone: negative margin, edge at base, rows still written.
    {"NegativeMargin", ZoneTableKind::Density, 3, 10, 20, 16, 0.05f, 4, {},
     {";0;3;20", "16;8;;18", "18.00;8;;", "13.00;10;;", "8.00;8;;", "3.00;10;;", "-2.00;8;;",
      "0;8;;"}},
    {"DarkZoneKept", ZoneTableKind::Density, 2, 8, 20, 16, 0.05f, 4, {{0, 2, "5"}},
     {";0;5;20", "16;10;;18", "12.00;8;;", "8.00;10;;", "4.00;8;;", "0;10;;"}},
    {"DarkZoneZeroReset", ZoneTableKind::Density, 2, 8, 20, 16, 0.05f, 4, {{0, 2, "0"}},
     {";0;3;20", "16;10;;18", "12.00;8;;", "8.00;10;;", "4.00;8;;", "0;10;;"}},
    {"DarkZoneNegativeReset", ZoneTableKind::Density, 2, 8, 20, 16, 0.05f, 4, {{0, 2, "-2"}},
     {";0;3;20", "16;10;;18", "12.00;8;;", "8.00;10;;", "4.00;8;;", "0;10;;"}},
    {"DarkZoneTextReset", ZoneTableKind::Density, 2, 8, 20, 16, 0.05f, 4, {{0, 2, "暗区"}},
     {";0;3;20", "16;10;;18", "12.00;8;;", "8.00;10;;", "4.00;8;;", "0;10;;"}},
    // Far end 0.4 L + 8: 20 at L = 30, raised to 18 at L = 20 (above).
    {"FarFromLength", ZoneTableKind::Density, 2, 8, 30, 16, 0.05f, 4, {},
     {";0;3;30", "16;10;;20", "12.00;8;;", "8.00;10;;", "4.00;8;;", "0;10;;"}},
    // Three columns: the X length overwrites the dark-zone cell.
    {"ThreeColumns", ZoneTableKind::Density, 2, 8, 20, 16, 0.05f, 3, {},
     {";0;20", "16;10;18", "12.00;8;", "8.00;10;", "4.00;8;", "0;10;"}},
    // The designer's cells beyond column 1 and the corner survive.
    {"DesignerCellsKept", ZoneTableKind::Diameter, 1, 8, 0.06f, 16, 0.05f, 4,
     {{0, 0, "Y\\X"}, {1, 2, "0.09"}, {2, 3, "0.11"}},
     {"Y\\X;0;3;0.06", "16;0.08;0.09;", "8.00;0.05;;0.11", "0;0.08;;"}},
};

INSTANTIATE_TEST_SUITE_P(ZoneTable, BuildZoneTableCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneTable, ShadesHeadersAndRightAlignsColumnZero) {
  ZoneTable table(kZoneTableRows, kZoneTableColumns);
  ASSERT_TRUE(BuildZoneTable(table, ZoneTableKind::Density, paramsFor(2, 8, 20, 16, 0.05f)));
  const QColor header = table.headerBackground();
  for (int c = 0; c < table.columnCount(); ++c) EXPECT_EQ(table.background(0, c), header) << c;
  for (int r = 0; r < table.rowCount(); ++r) {
    EXPECT_EQ(table.background(r, 0), header) << r;
    EXPECT_TRUE(table.alignment(r, 0) & Qt::AlignRight) << r;
  }
  EXPECT_FALSE(table.background(2, 1).isValid());
  EXPECT_EQ(table.columnCount(), kZoneTableColumns);
}

TEST(ZoneTable, ShrinkingRebuildDropsBottomRowsAndKeepsOtherCells) {
  ZoneTable table(kZoneTableRows, kZoneTableColumns);
  ASSERT_TRUE(BuildZoneTable(table, ZoneTableKind::Density, paramsFor(3, 8, 20, 30, 0.05f)));
  table.setText(2, 2, "a");
  table.setText(5, 3, "b");
  table.setText(7, 2, "gone");
  ASSERT_TRUE(BuildZoneTable(table, ZoneTableKind::Density, paramsFor(2, 8, 20, 30, 0.05f)));
  EXPECT_EQ(rowsOf(table),
            (QStringList{";0;3;20", "30;12;;18", "19.00;8;a;", "15.00;10;;", "11.00;8;;",
                         "0;12;;b"}));
}

TEST(ZoneTable, AbsurdLedCountLeavesTheTable) {
  ZoneTable table(kZoneTableRows, kZoneTableColumns);
  table.setText(3, 3, "keep");
  EXPECT_FALSE(BuildZoneTable(table, ZoneTableKind::Density, paramsFor(1e7f, 8, 20, 16, 0.05f)));
  EXPECT_EQ(table.rowCount(), kZoneTableRows);
  EXPECT_EQ(table.text(3, 3), "keep");
}

TEST(DensityRange, DefaultDotAndGap) {
  const DensityRange range = densityRange(0.05f, 0.012f);
  EXPECT_NEAR(range.maximum * 100, 104.41, 0.01);
  EXPECT_NEAR(range.minimum * 100, 0.635, 0.001);
}

}  // namespace
