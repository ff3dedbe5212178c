/*
 * Drives `LuminanceView` inside the density layout window. `open` triggers the window's grid menu
 * item to show the view. The tests check that the predicted map follows edits to the grid after a
 * delay, and that an unusable table gives a reason instead of figures. They check that
 * optimisation can be cancelled through the `progress` callback and that the tuned table reaches
 * the form only through the adopt button. They also check that calibration needs nine readings and
 * shows the fitted extraction in its edit box.
 */
#include "luminance/gui/luminance_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "common/scripted_interaction.h"
#include "layout/density/gui/density_layout_dialog.h"

using namespace parvel;

namespace {

// `context` is declared last, so `cad`, `params` and `ui` are constructed before it is built from
// them.
struct Context {
  cad::CadConnection cad;
  LayoutParams params;
  ScriptedInteraction ui;
  DesignContext context{cad, params, ui};
};

class LuminanceViewTest : public ::testing::Test {
 protected:
  // Triggering the menu action with text `kLuminanceItem` creates the view. The menu is only
  // needed for the trigger and is deleted on return.
  LuminanceView& open() {
    std::unique_ptr<QMenu> menu(window.createGridMenu(&window));
    for (QAction* a : menu->actions())
      if (a->text() == kLuminanceItem) a->trigger();
    EXPECT_NE(window.luminance(), nullptr);
    return *window.luminance();
  }
  Context c;
  // Declaration order matters here: `c` must exist before the window is created from it, and
  // `window` and `form` are bound from `widget` after it is set.
  std::unique_ptr<QWidget> widget{createLaserRandomLayoutWindow(c.context, nullptr)};
  DensityLayoutDialog& window = *static_cast<DensityLayoutDialog*>(widget.get());
  DensityLayoutForm& form = window.form();
};

TEST_F(LuminanceViewTest, ShowsTheMapAndFiguresAndFollowsTheTable) {
  LuminanceView& view = open();
  EXPECT_TRUE(view.isVisible());
  EXPECT_FALSE(view.findChild<QLabel*>("图片框_预测亮度")->pixmap().isNull());
  EXPECT_TRUE(view.figuresText().startsWith(QStringLiteral("九点均匀度 ")));
  const double before = view.prediction().uniformity.ninePoint;

  // The designer raises the far-end coverage: the map follows after a pause.
  window.grid()->item(1, 3)->setText("60");
  // The view refreshes after a pause following a grid edit, so the test waits 400 ms before
  // reading the new prediction.
  QTest::qWait(400);
  EXPECT_NE(view.prediction().uniformity.ninePoint, before);

  // An unusable table says why instead of a map.
  window.grid()->item(1, 0)->setText("0");
  // Refreshing directly shows the reason at once, without waiting for the delayed update.
  view.refresh();
  EXPECT_FALSE(view.prediction().why.isEmpty());
  EXPECT_TRUE(view.figuresText().isEmpty());
}

TEST_F(LuminanceViewTest, OptimiseCancelsOrOffersTheTunedTable) {
  LuminanceView& view = open();
  const auto original = form.table().texts();

  int calls = 0;
  // The callback returns false on its second call, which cancels the run partway through.
  view.progress = [&](double) { return ++calls < 2; };
  EXPECT_FALSE(view.optimise());
  EXPECT_EQ(view.noteText(), QStringLiteral("优化已取消，表格未改动。"));
  EXPECT_FALSE(view.findChild<QPushButton*>("按钮_采用")->isEnabled());
  EXPECT_EQ(form.table().texts(), original);

  view.progress = [](double) { return true; };
  ASSERT_TRUE(view.optimise());
  ASSERT_TRUE(view.tuning());
  EXPECT_GE(view.tuning()->after.thirteenPoint, view.tuning()->before.thirteenPoint);
  EXPECT_EQ(form.table().texts(), original);  // only "采用" writes it
  const auto tuned = view.tuning()->table.texts();
  // The adopt button copies the tuned table into the form and into the grid cells, as the next two
  // checks show.
  QTest::mouseClick(view.findChild<QPushButton*>("按钮_采用"), Qt::LeftButton);
  EXPECT_EQ(form.table().texts(), tuned);
  EXPECT_EQ(window.grid()->item(2, 1)->text(), tuned[2][1]);
}

TEST_F(LuminanceViewTest, CalibrationNeedsNineReadings) {
  LuminanceView& view = open();
  view.findChild<QLineEdit*>("编辑框_九点实测值")->setText("100, 90, 80");
  EXPECT_FALSE(view.calibrate());
  EXPECT_EQ(view.noteText(), QStringLiteral("需要九个测量值。"));
  // Nine comma-separated values with no spaces are enough for a fit.
  view.findChild<QLineEdit*>("编辑框_九点实测值")->setText("100,80,64,104,83,66,100,80,64");
  EXPECT_TRUE(view.calibrate());
  EXPECT_TRUE(view.noteText().contains(QStringLiteral("九点均方根偏差")));
  // The extraction edit box shows the fitted value to four significant digits.
  EXPECT_EQ(QString::number(view.optics().extraction, 'g', 4),
            view.findChild<QLineEdit*>("编辑框_出光强度")->text());
}

}  // namespace
