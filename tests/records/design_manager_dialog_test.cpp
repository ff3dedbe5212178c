/*
 * Tests the Qt widgets over the manager and query models in a headless session. SetUp stores 2000
 * records dated today, alternating product B and A. The manager dialog comes from
 * createDesignManagerWindow and is checked for size, flags and control geometry. A
 * CombinedQueryDialog is built over the manager's records and summary models and driven through
 * its model and its real buttons, with settle() pumping events so the widgets catch up with model
 * changes.
 */
#include "records/gui/design_manager_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include "gui/qt_printers.h"
#include "layout/headless_session.h"
#include "records/gui/combined_query_dialog.h"
#include "records/gui/records_grid_view.h"
#include "records/records_fixture.h"

using namespace parvel;
using namespace parvel::records;

namespace {

// Five rounds of event processing let queued layout and visibility changes land before the checks.
void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class ManagerDialog : public ::testing::Test {
 protected:
  parvel::testing::DatabaseFolder folder;
  HeadlessSession session;

  void SetUp() override {
    session.database.path = folder.path;
    std::vector<parvel::testing::RecordTexts> rows;
    // Dating every record today puts all of them in the month so far that the window opens on.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-M-d"));
    for (int i = 0; i < 2000; ++i)
      rows.push_back({{0, QStringLiteral("K%1").arg(i)}, {1, i % 2 ? "A" : "B"}, {2, today}, {6, "4"}});
    ASSERT_TRUE(parvel::testing::storeRecords(folder.path, rows));
  }
};

}  // namespace

TEST_F(ManagerDialog, OpensWithItsControlsAtTheirPlaces) {
  // The factory returns a base pointer; the cast depends on it being a DesignManagerDialog.
  auto* window = static_cast<DesignManagerDialog*>(createDesignManagerWindow(session.context, nullptr));
  window->show();
  settle();
  EXPECT_EQ(window->size(), QSize(612, 450));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(window->widget("高级表格1")->geometry(), QRect(0, 34, 612, 180));
  EXPECT_EQ(window->widget("按钮_打印表格")->geometry().topLeft(), QPoint(492, 390));
  EXPECT_EQ(window->widget("按钮_导出表格")->geometry().topLeft(), QPoint(392, 390));
  EXPECT_FALSE(window->widget("按钮_对帐管理")->isVisible());
  EXPECT_EQ(static_cast<QPushButton*>(window->widget("按钮_保存数据"))->text(), "保存数据 ");
  EXPECT_EQ(window->recordsView()->model()->rowCount(), 2000);
  // The month so far: every record and the average row.
  EXPECT_EQ(window->summaryView()->model()->rowCount(), 2001);
  EXPECT_TRUE(window->summaryView()->isVisible());
  // At 800x600 the records grid grows from 180 to 240, the same height the layout model gives in
  // design_manager_test.
  window->resize(800, 600);
  settle();
  EXPECT_EQ(window->widget("高级表格1")->height(), 240);
  window->close();  // destroys it
}

TEST_F(ManagerDialog, TheQueryDisplayFillsTheSummaryAndStopStopsIt) {
  auto* window = static_cast<DesignManagerDialog*>(createDesignManagerWindow(session.context, nullptr));
  window->show();
  CombinedQueryDialog dialog(session.database, session.ui, window->model().records(),
                             window->model().summary());
  dialog.show();
  settle();
  CombinedQueryWindow& q = dialog.model();
  q.select(CombinedQueryWindow::kFieldCombo, 1);  // 产品名称
  q.setText(CombinedQueryWindow::kValueEdit, QStringLiteral("A"));
  q.select(CombinedQueryWindow::kOperatorCombo, 1);  // 绝对等于
  q.click(CombinedQueryWindow::kAdd);

  // Stopped before its first slice: nothing was copied, the grid stays hidden.
  session.ui.messageAnswers.push_back(MessageAnswer::Ok);
  // The queued Ok starts the display; stop is clicked before any event round lets the dialog's
  // timer copy a slice.
  static_cast<QPushButton*>(dialog.widget(CombinedQueryWindow::kRun))->click();
  EXPECT_TRUE(q.displayRunning());
  EXPECT_FALSE(dialog.widget(CombinedQueryWindow::kRun)->isEnabled());
  static_cast<QPushButton*>(dialog.widget(CombinedQueryWindow::kStop))->click();
  EXPECT_FALSE(q.displayRunning());
  EXPECT_EQ(static_cast<QPushButton*>(dialog.widget(CombinedQueryWindow::kStop))->text(), "显示完成");
  settle();
  EXPECT_FALSE(window->summaryView()->isVisible());

  // Run to its end through the dialog's own timer.
  session.ui.messageAnswers.push_back(MessageAnswer::Ok);
  static_cast<QPushButton*>(dialog.widget(CombinedQueryWindow::kRun))->click();
  // Up to 1000 event rounds give the dialog's timer time to finish the display.
  for (int i = 0; i < 1000 && q.displayRunning(); ++i) QApplication::processEvents();
  EXPECT_FALSE(q.displayRunning());
  settle();
  EXPECT_TRUE(window->summaryView()->isVisible());
  EXPECT_EQ(window->summaryView()->model()->rowCount(), 1001);  // 1000 results and the average
  // K1 is the first record with product A, so it leads the summary.
  EXPECT_EQ(window->model().summary().grid().text(1, 0), "K1");
  // After finishing, the progress bar is back at 0 and the label reads 完成.
  EXPECT_EQ(dialog.progressBar()->value(), 0);
  EXPECT_EQ(static_cast<QLabel*>(dialog.widget(CombinedQueryWindow::kProgressLabel))->text(), "完成");
  window->close();
}
