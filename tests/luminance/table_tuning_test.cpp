/*
 * Checks that tuneTable raises a zone table's uniformity without pushing any cell outside the
 * limits a TuningSetup gives for its position. Each test builds a layout window, derives a setup
 * from it and a PlateOptics through tuningSetupFor, runs tuneTable on the window's table, and
 * compares the nine- and thirteen-point figures before and after. expectWithinLimits walks the
 * tuned table's body cells and checks each one against setup.limits at that cell's position. The
 * last test covers stopping through the progress callback, and a table the model cannot read,
 * which comes back unchanged with the reason in why.
 */
#include "luminance/table_tuning.h"

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "layout/density/laser_random_layout_window.h"
#include "layout/density/smart_layout_window.h"

namespace parvel {
namespace {

// Every body cell of `tuned` with a place in the table, against its limits.
void expectWithinLimits(const ZoneTable& tuned, const TuningSetup& setup) {
  const int C = tuned.columnCount();
  // Row 0 holds the positions, and its last cell is read as the length; columns whose position
  // lies beyond it are skipped below.
  const double length = numberOf(tuned.text(0, C - 1));
  for (int r = 1; r < tuned.rowCount(); ++r)
    for (int c = 1; c < C; ++c) {
      const QString text = tuned.text(r, c).trimmed();
      if (text.isEmpty()) continue;
      // Column 1 always counts as position 0, whatever its heading says; the other columns take
      // their row 0 heading. The 1e-9 slack below allows for rounding between the cell text and
      // the limits.
      const double x = c == 1 ? 0 : numberOf(tuned.text(0, c));
      if (x > length) continue;
      const CellLimits lim = setup.limits(x);
      const double v = numberOf(text);
      EXPECT_GE(v, lim.low - 1e-9) << "cell " << r << "," << c;
      EXPECT_LE(v, lim.high + 1e-9) << "cell " << r << "," << c;
    }
}

TEST(TableTuningTest, LaserTableStaysInCoverageRangeAndNeverGetsWorse) {
  LayoutParams params;
  LaserRandomLayoutWindow w(params);
  w.setText(LaserRandomLayoutWindow::kLength, "120");
  w.setText(LaserRandomLayoutWindow::kWidth, "60");
  w.setText(LaserRandomLayoutWindow::kLedCount, "6");
  w.setText(LaserRandomLayoutWindow::kLedPitch, "10");
  // A plate with a narrow coverage range: the upper limit binds.
  w.setText(LaserRandomLayoutWindow::kGap, "0.3");
  PlateOptics optics;
  optics.extraction = 0.05;
  const TuningSetup setup = tuningSetupFor(w, optics);
  const TableTuning t = tuneTable(w.table(), setup);
  ASSERT_TRUE(t.why.isEmpty()) << t.why.toStdString();
  EXPECT_GT(t.cellsTuned, 10);
  EXPECT_GE(t.after.thirteenPoint, t.before.thirteenPoint);
  // Nine-point uniformity has to rise by more than 0.05 in absolute terms, not merely hold.
  EXPECT_GT(t.after.ninePoint, t.before.ninePoint + 0.05);
  expectWithinLimits(t.table, setup);
  // The window's table is left to the designer to accept.
  EXPECT_NE(t.table.texts(), w.table().texts());
}

TEST(TableTuningTest, SmartDiametersStayBelowThePitch) {
  LayoutParams params;
  SmartLayoutWindow w(params);
  PlateOptics optics;
  optics.extraction = 0.3;
  const TuningSetup setup = tuningSetupFor(w, optics);
  const TableTuning t = tuneTable(w.table(), setup);
  ASSERT_TRUE(t.why.isEmpty()) << t.why.toStdString();
  EXPECT_GE(t.after.thirteenPoint, t.before.thirteenPoint);
  expectWithinLimits(t.table, setup);
}

TEST(TableTuningTest, CancelKeepsTheBestSoFarAndAnEvenPlateStaysAsItIs) {
  LayoutParams params;
  LaserRandomLayoutWindow w(params);
  const TuningSetup setup = tuningSetupFor(w, PlateOptics{});
  int calls = 0;
  // The callback returns true on its first two calls and false on the third, so tuning stops
  // early; by then at most 5 predictions may have been made, and the result must still be no worse
  // than the start.
  const TableTuning t = tuneTable(w.table(), setup, [&](double) { return ++calls < 3; });
  EXPECT_TRUE(t.cancelled);
  EXPECT_LE(t.predictions, 5);
  EXPECT_GE(t.after.thirteenPoint, t.before.thirteenPoint);

  // A table the model cannot read gives the reason and the table back.
  ZoneTable broken = w.table();
  // Setting the last heading of row 0 to 0 makes the length zero, which the model rejects.
  broken.setText(0, broken.columnCount() - 1, "0");
  const TableTuning none = tuneTable(broken, setup);
  EXPECT_FALSE(none.why.isEmpty());
  EXPECT_EQ(none.table.texts(), broken.texts());
}

}  // namespace
}  // namespace parvel
