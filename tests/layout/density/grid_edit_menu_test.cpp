/*
 * Tests for the grid edit menu: its caption and entry order, then row and column insert and delete
 * on a ZoneTable, acting at the table's cursor. The fixture fills a 4 by 4 table, shades its
 * headers (row 0 and column 0) and widens column 1 to 90. An insert copies colour and width from
 * its neighbour. Both deletes refuse to remove a header row or header column and return false when
 * they do.
 */
#include "common/grid/grid_edit_menu.h"

#include <gtest/gtest.h>

#include "common/grid_test_util.h"
#include "layout/density/zone_table.h"

using namespace parvel;
using parvel::testing::fillRows;
using parvel::testing::rowsOf;

namespace {

TEST(GridEditMenu, EntriesInOrder) {
  EXPECT_EQ(gridEditMenuCaption(), "表格编辑");
  QStringList texts;
  // Entries whose item flag is false are separators, shown here as "-".
  for (const GridEditEntry& e : gridEditMenuEntries()) texts << (e.item ? e.text : "-");
  EXPECT_EQ(texts, (QStringList{"导出表格", "导入表格", "-", "插入一行", "插入一列", "-",
                                "删除一行", "删除一列"}));
}

class GridEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    fillRows(grid, {"c;0;3;20", "16;a;b;c", "8;d;e;f", "0;g;h;i"});
    shadeZoneTableHeaders(grid);
    grid.setColumnWidth(1, 90);
  }
  ZoneTable grid;
};

TEST_F(GridEdit, InsertRowBeforeCursorTakesHeaderColourFromAbove) {
  // A colour different from the header colour shows that a new row copies the header cell above
  // it.
  grid.setBackground(1, 0, Qt::yellow);
  grid.setCursor(2, 2);
  // The new row goes in before cursor row 2 and becomes row 2; only its header cell is coloured.
  ASSERT_TRUE(insertGridRow(grid));
  EXPECT_EQ(rowsOf(grid), (QStringList{"c;0;3;20", "16;a;b;c", ";;;", "8;d;e;f", "0;g;h;i"}));
  EXPECT_EQ(grid.background(2, 0), QColor(Qt::yellow));
  EXPECT_FALSE(grid.background(2, 1).isValid());
}

TEST_F(GridEdit, InsertColumnTakesColourAndWidthFromTheLeftAndIsLeftAligned) {
  grid.setCursor(1, 2);
  // The new column goes in at cursor column 2 and takes column 1's width of 90; only its header
  // cell is shaded.
  ASSERT_TRUE(insertGridColumn(grid));
  EXPECT_EQ(rowsOf(grid), (QStringList{"c;0;;3;20", "16;a;;b;c", "8;d;;e;f", "0;g;;h;i"}));
  EXPECT_EQ(grid.background(0, 2), grid.headerBackground());
  EXPECT_TRUE(grid.alignment(0, 2) & Qt::AlignLeft);
  EXPECT_EQ(grid.columnWidth(2), 90);
  EXPECT_FALSE(grid.background(1, 2).isValid());
}

TEST_F(GridEdit, InsertAtTheHeaderGoesInAfterIt) {
  // At the header cell the new row and column go in after it, at row 1 and column 1.
  grid.setCursor(0, 0);
  insertGridRow(grid);
  insertGridColumn(grid);
  EXPECT_EQ(rowsOf(grid).mid(0, 3), (QStringList{"c;;0;3;20", ";;;;", "16;;a;b;c"}));
}

TEST_F(GridEdit, DeleteRemovesTheCursorRowOrColumnButNotTheHeaders) {
  grid.setCursor(2, 2);
  // Deleting at (2,2) leaves 3 by 3. At (0,0) both deletes refuse, and the size stays the same.
  EXPECT_TRUE(deleteGridRow(grid));
  EXPECT_TRUE(deleteGridColumn(grid));
  EXPECT_EQ(rowsOf(grid), (QStringList{"c;0;20", "16;a;c", "0;g;i"}));
  grid.setCursor(0, 0);
  EXPECT_FALSE(deleteGridRow(grid));
  EXPECT_FALSE(deleteGridColumn(grid));
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.columnCount(), 3);
}

}  // namespace
