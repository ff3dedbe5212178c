/*
 * Shows a RecordsGrid through RecordsGridView and checks that the view's model mirrors it. Grid
 * row 0 becomes the horizontal header, so view row r is grid row r + 1. Edits made through setData
 * run the grid's own edit rules, and rows the grid adds appear once events are processed.
 */
#include "records/gui/records_grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include "gui/qt_printers.h"

using namespace parvel;
using namespace parvel::records;

namespace {

// Three passes of the event loop let queued updates reach the view before the checks.
void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

TEST(RecordsGridView, ShowsTheHeaderRowAndRunsTheGridsRulesOnEdits) {
  RecordsGrid records;
  GridModel& grid = records.grid();
  grid.resetTo(3, 28);
  for (int c = 0; c < 28; ++c) grid.setText(0, c, QStringLiteral("F%1").arg(c));
  grid.setText(1, 0, QStringLiteral("K1"));
  grid.setText(2, 0, QStringLiteral("K2"));
  grid.setText(2, 4, QStringLiteral("200"));
  grid.setText(2, 6, QStringLiteral("4"));
  grid.setText(2, 7, QStringLiteral("50"));
  records.applyCreationRules();
  records.moveCursor(2, 0);

  RecordsGridView view(records);
  view.resize(800, 300);
  view.show();
  settle();
  // Three grid rows less the header give two view rows, and grid cursor row 2 shows as view row 1.
  EXPECT_EQ(view.model()->rowCount(), 2);
  EXPECT_EQ(view.model()->headerData(3, Qt::Horizontal).toString(), "F3");
  EXPECT_EQ(view.currentIndex().row(), 1);
  EXPECT_GE(view.columnWidth(21), 7 * 3);

  // An edit the designer finishes in column 3 derives the record's values
  // and moves the cursor one column on; the view follows.
  view.setCurrentIndex(view.model()->index(1, 3));
  settle();
  // Setting view cell (1, 3) finishes an edit in grid cell (2, 3). With width 200, 4 lamps and
  // pitch 50, column 8 must read 25.00 in both the grid and the view.
  view.model()->setData(view.model()->index(1, 3), QStringLiteral("300"), Qt::EditRole);
  settle();
  EXPECT_EQ(grid.text(2, 8), "25.00");
  EXPECT_EQ(view.model()->index(1, 8).data().toString(), "25.00");
  EXPECT_EQ(view.currentIndex().column(), 4);
  EXPECT_EQ(view.model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
            grid.headerBackground());

  // Rows added by the grid appear in the view.
  records.addRecord();
  settle();
  EXPECT_EQ(view.model()->rowCount(), 3);
  // The added record follows K2, so the grid numbers it K3.
  EXPECT_EQ(view.model()->index(2, 0).data().toString(), "K3");
}
