/*
 * Exercises the density layout dialog behind the laser-random and smart windows on a scripted
 * interaction, so messages and file choices are answered from queues and never shown. The fixture
 * builds the laser window and reaches through it to its form and grid. The tests check that grid
 * and form table mirror each other and that the grid menu edits at the current cell. They check
 * that stay-on-top survives table dialogs without a new native window, and that the preview and
 * the placement progress follow the form. The smart window is checked for the values it opens
 * with.
 */
#include "layout/density/gui/density_layout_dialog.h"
#include "layout/density/gui/field_preview_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "common/scripted_interaction.h"
#include "layout/density/laser_random_layout_window.h"
#include "layout/density/smart_layout_window.h"

using namespace parvel;

namespace {

struct Context {
  cad::CadConnection cad;
  LayoutParams params;
  ScriptedInteraction ui;
  DesignContext context{cad, params, ui};
};

// Cells with no item read as empty strings, so rows compare the same whether or not their cells
// were ever created.
QStringList gridRow(QTableWidget* grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid->columnCount(); ++c)
    cells << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
  return cells;
}

// Finds an action by its visible text and returns null when none matches.
QAction* action(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

class DensityDialog : public ::testing::Test {
 protected:
  Context c;
  // The factory returns a plain QWidget, and the cast below relies on it being a
  // DensityLayoutDialog; c must stay declared before widget, and widget before the members that
  // read it.
  std::unique_ptr<QWidget> widget{createLaserRandomLayoutWindow(c.context, nullptr)};
  DensityLayoutDialog& window = *static_cast<DensityLayoutDialog*>(widget.get());
  DensityLayoutForm& form = window.form();
  QTableWidget* grid = window.grid();
};

TEST_F(DensityDialog, GridMirrorsTheTableBothWays) {
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 6);
  EXPECT_EQ(grid->columnCount(), 4);
  EXPECT_EQ(gridRow(grid, 1), (QStringList{"16", "10", "", "18"}));
  EXPECT_EQ(grid->item(0, 2)->background().color(), form.table().headerBackground());
  EXPECT_TRUE(grid->item(3, 0)->textAlignment() & Qt::AlignRight);
  EXPECT_EQ(window.findChild<QGroupBox*>("分组框_网点密度")->title(), "网点密度设置：当前最大104.4，最小0.6");

  // Setting 分布3 to 3 makes the form rebuild its table, and the grid follows from 6 to 8 rows.
  auto* leds = window.findChild<QLineEdit*>("编辑框_分布3");
  ASSERT_NE(leds, nullptr);
  leds->selectAll();
  QTest::keyClicks(leds, "3");
  EXPECT_EQ(grid->rowCount(), 8);

  grid->item(2, 2)->setText("12");  // as the designer's edit commits it
  EXPECT_EQ(form.table().text(2, 2), "12");
}

TEST_F(DensityDialog, MenuEditsTheTableAtTheCursor) {
  QMenu* menu = window.createGridMenu(&window);
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texts, (QStringList{"导出表格", "导入表格", "-", "插入一行", "插入一列", "-", "删除一行", "删除一列",
                                "-", "目标分布预览...", "亮度预测..."}));
  // Inserting at current row 3 pushes the old row down and leaves an empty row in its place; both
  // table and grid go from 6 to 7 rows.
  grid->setCurrentCell(3, 1);
  action(menu, "插入一行")->trigger();
  EXPECT_EQ(form.table().rowCount(), 7);
  EXPECT_EQ(grid->rowCount(), 7);
  EXPECT_EQ(gridRow(grid, 3), (QStringList{"", "", "", ""}));
  delete menu;
}

TEST_F(DensityDialog, ExportGuardKeepsTheWindowOnTop) {
  // Emptying one data cell makes the table incomplete, so export stops with the message instead of
  // asking for a file.
  form.table().setText(1, 1, "");
  QMenu* menu = window.createGridMenu(&window);
  action(menu, "导出表格")->trigger();
  ASSERT_EQ(c.ui.messages.size(), 1u);
  EXPECT_EQ(c.ui.messages[0].text, "表格中无内容或有数据未填写完整！");
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  delete menu;
}

// Lifting and restoring stay-on-top around the file dialog keeps the shown
// window as it is: no new native window, so no flicker and no lost focus.
TEST_F(DensityDialog, TableDialogLiftKeepsTheNativeWindow) {
  struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      hides += event->type() == QEvent::Hide;
      return false;
    }
  } counter;
  window.show();
  window.installEventFilter(&counter);
  // The native id and window are taken before the export so that any recreation of the native
  // window would show up as a change.
  const WId id = window.winId();
  QWindow* native = window.windowHandle();
  // The queued empty answer makes the save dialog come back cancelled.
  c.ui.saveAnswers.push_back(std::nullopt);
  EXPECT_EQ(form.exportTable(c.ui), CsvOutcome::Cancelled);
  EXPECT_EQ(counter.hides, 0);
  EXPECT_EQ(window.windowHandle(), native);
  EXPECT_EQ(window.winId(), id);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(native->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(DensityDialog, LeftReleaseOnAZoneFieldEndsTableLoading) {
  // A cancelled open still leaves the form in table loading; a left release on a distribution
  // field keeps it, and only one on a zone field ends it.
  c.ui.openAnswers.push_back(std::nullopt);
  form.importTable(c.ui);
  ASSERT_TRUE(form.tableLoading());
  QTest::mouseClick(window.findChild<QLineEdit*>("编辑框_分布1"), Qt::LeftButton);
  EXPECT_TRUE(form.tableLoading());
  QTest::mouseClick(window.findChild<QLineEdit*>("编辑框_区域1"), Qt::LeftButton);
  EXPECT_FALSE(form.tableLoading());
}

TEST_F(DensityDialog, RandomLabelTurnsGreyAndPictureIsDrawn) {
  form.setChecked("单选框_随机", true);
  auto* label = window.findChild<QLabel*>("标签25");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(192, 192, 192));
  auto* picture = window.findChild<QLabel*>("图片框_参数说明");
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
}

TEST_F(DensityDialog, PreviewShowsTheTargetAndFollowsTheTable) {
  std::unique_ptr<QMenu> menu(window.createGridMenu(nullptr));
  QAction* open = action(menu.get(), kFieldPreviewItem);
  ASSERT_NE(open, nullptr);
  open->trigger();
  FieldPreviewWindow* preview = window.preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(window.size(), QSize(589, 444));  // the design window keeps its size
  const QImage before = preview->picture();
  ASSERT_FALSE(before.isNull());
  // 8 is the smallest coverage in the table (row 2) and 18 the largest (the far-end cell of row
  // 1), so the scale spans the table's range.
  EXPECT_TRUE(preview->scaleText().startsWith("8.0 % … 18.0 %")) << preview->scaleText().toStdString();

  // A far-end cell typed in the grid redraws the map after a pause.
  grid->item(1, 3)->setText("40");
  EXPECT_EQ(form.table().text(1, 3), "40");
  // The redraw waits for a pause after the edit; 400 ms lets it pass before the pictures are
  // compared.
  QTest::qWait(400);
  EXPECT_NE(preview->picture(), before);
  EXPECT_TRUE(preview->scaleText().contains("40.0 %")) << preview->scaleText().toStdString();

  // A table the field cannot be made of says why instead.
  grid->item(1, 3)->setText("");
  // refresh is called directly instead of waiting; with the far-end cell emptied no field can be
  // made, so the picture is null.
  preview->refresh();
  EXPECT_TRUE(preview->picture().isNull());
}

TEST_F(DensityDialog, PlacementProgressCanBeCancelledWhileThePlanIsMade) {
  // onProgress takes the fraction done and whether cancelling is still possible, and returns false
  // once cancel was pressed; 0.1 shows as 100, so the bar counts thousandths.
  ASSERT_TRUE(form.onProgress);
  EXPECT_TRUE(form.onProgress(0.1, true));
  auto* progress = window.findChild<QProgressDialog*>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->value(), 100);
  progress->cancel();
  EXPECT_FALSE(form.onProgress(0.2, true));
  // Once drawing has begun there is nothing to cancel.
  EXPECT_TRUE(form.onProgress(0.95, false));
  // In the stage that cannot be cancelled the dialog has no cancel button, and at 1.0 the dialog
  // is gone.
  EXPECT_EQ(progress->findChild<QPushButton*>(), nullptr);
  EXPECT_TRUE(form.onProgress(1.0, false));
  EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
}

// The smart factory yields the same dialog class, here with the smart title, its own pitch and a
// far-end diameter of 0.10 in the grid.
TEST(SmartDialog, OpensWithTheLengthRuleAndTheFinalDiameterInTheGrid) {
  Context c;
  std::unique_ptr<QWidget> widget(createSmartLayoutWindow(c.context, nullptr));
  auto& window = *static_cast<DensityLayoutDialog*>(widget.get());
  EXPECT_EQ(window.windowTitle(), "常规布点参数智能设计(暗区自动生成)");
  EXPECT_EQ(window.findChild<QLineEdit*>("编辑框_X间距1")->text(), "0.154");
  EXPECT_EQ(window.grid()->item(1, 3)->text(), "0.10");
  EXPECT_TRUE(window.findChild<QLineEdit*>("编辑框_圆2")->isHidden());
}

}  // namespace
