/*
 * Tests DesignManagerWindow as a model without widgets, created with a fixed now of 2010-06-20
 * 10:00. The summary panel filters records by start and end dates, then lists products and shows
 * rows only after a product is picked, closing with an average row. The tests also check the
 * cursor link from summary to records, the geometry that resized and splitterDragged compute, and
 * how export and print refuse empty grids through the scripted interaction's messages.
 */
#include "records/design_manager_window.h"

#include <gtest/gtest.h>

#include "common/scripted_interaction.h"
#include "gui/qt_printers.h"
#include "records/records_fixture.h"

using namespace parvel;
using namespace parvel::records;
using parvel::testing::DatabaseFolder;
using parvel::testing::storeRecords;

namespace {

// Skips row 0, the header, so only data rows and the average row are listed.
QStringList columnOf(const GridModel& grid, int column) {
  QStringList out;
  for (int r = 1; r < grid.rowCount(); ++r) out << grid.text(r, column);
  return out;
}

class Manager : public ::testing::Test {
 protected:
  DatabaseFolder folder;
  ScriptedInteraction ui;
  // Declared after folder, so the path exists when db is built from it.
  DesignDatabase db{folder.path, {}};
  std::unique_ptr<DesignManagerWindow> window;

  void open(const QDateTime& now = QDateTime(QDate(2010, 6, 20), QTime(10, 0))) {
    window = std::make_unique<DesignManagerWindow>(db, ui);
    window->create(now);
  }
  SummaryPanel& summary() { return window->summary(); }
  // The end time is 23:00 on its day, so records dated that day still fall inside the range.
  void dates(const QDate& from, const QDate& to) {
    summary().startDateChanged(from.startOfDay());
    summary().endDateChanged(QDateTime(to, QTime(23, 0)));
  }
};

}  // namespace

// With now on 2010-06-20 the window opens on June so far, which leaves out K1 from May 31.
TEST_F(Manager, SummaryOfADateRangeWithItsAverageRow) {
  ASSERT_TRUE(storeRecords(folder.path, {
      {{0, "K1"}, {1, "A"}, {2, "2010-5-31"}, {24, "0.1"}},
      {{0, "K2"}, {1, "A"}, {2, "2010-6-1"}, {24, "0.2"}},
      {{0, "K3"}, {1, "B"}, {2, "2010-6-15"}, {24, "0.3"}},
      {{0, "K4"}, {1, "A"}, {2, "2010-6-15"}, {24, "0.3"}},
  }));
  open();
  // The window opens on the month so far: June's records.
  EXPECT_EQ(columnOf(summary().grid(), 0), (QStringList{"K2", "K3", "K4", "平均值"}));
  EXPECT_EQ(summary().productItems(), (QStringList{"全部显示", "A", "B"}));

  // Changing dates empties the grid to a header and one blank row, and the menu stays off until a
  // product is picked.
  dates(QDate(2010, 6, 1), QDate(2010, 6, 15));
  EXPECT_EQ(summary().grid().rowCount(), 2);  // header and one empty row until a pick
  EXPECT_EQ(summary().grid().text(1, 0), "");
  EXPECT_FALSE(summary().menuAvailable());
  summary().productPicked(0);
  EXPECT_EQ(columnOf(summary().grid(), 0), (QStringList{"K2", "K3", "K4", "平均值"}));
  // For product A, column 24 holds 0.2 and 0.3, so the average row shows 0.2500; column 21 holds
  // no values and shows 0.0000.
  summary().productPicked(int(summary().productItems().indexOf("A")));
  EXPECT_EQ(columnOf(summary().grid(), 0), (QStringList{"K2", "K4", "平均值"}));
  EXPECT_EQ(summary().grid().text(3, 24), "0.2500");
  EXPECT_EQ(summary().grid().text(3, 21), "0.0000");
  EXPECT_EQ(summary().grid().alignment(3, 24), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_TRUE(summary().gridVisible());
  EXPECT_TRUE(summary().menuAvailable());

  // The summary's cursor leads the records grid to the same record; the
  // average row leads nowhere.
  summary().summaryCursorMoved(2, 0);
  EXPECT_EQ(window->records().grid().cursorRow(), 4);
  summary().summaryCursorMoved(3, 0);
  EXPECT_EQ(window->records().grid().cursorRow(), 4);
  EXPECT_EQ(summary().grid().background(3, 5), summary().grid().headerBackground());

  // A range that matches nothing hides the grid; a start after the end
  // changes nothing but the list.
  dates(QDate(2011, 1, 1), QDate(2011, 2, 1));
  summary().productPicked(0);
  EXPECT_FALSE(summary().gridVisible());
  dates(QDate(2010, 6, 1), QDate(2010, 6, 15));
  summary().productPicked(0);
  summary().startDateChanged(QDate(2010, 7, 1).startOfDay());
  EXPECT_EQ(summary().grid().rowCount(), 5);
  EXPECT_EQ(summary().productItems(), QStringList{"全部显示"});
}

// An empty product name gets its own list item, placed between 全部显示 and A.
TEST_F(Manager, AnEmptyProductNameIsAGroupOfItsOwn) {
  ASSERT_TRUE(storeRecords(folder.path, {
      {{0, "K1"}, {1, ""}, {2, "2010-6-2"}},
      {{0, "K2"}, {1, "A"}, {2, "2010-6-3"}},
      {{0, "K3"}, {1, ""}, {2, "2010-6-4"}},
  }));
  open();
  EXPECT_EQ(summary().productItems(), (QStringList{"全部显示", "", "A"}));
  summary().productPicked(1);
  EXPECT_EQ(columnOf(summary().grid(), 0), (QStringList{"K1", "K3", "平均值"}));
  // Deleting a summary row leaves the records and the average as they were.
  summary().summaryCursorMoved(1, 0);
  // The menu deletion removes K1 only from the summary; the average row stays and the records grid
  // still ends at row 3.
  window->summaryMenu(SummaryMenuItem::DeleteRecord);
  EXPECT_EQ(columnOf(summary().grid(), 0), (QStringList{"K3", "平均值"}));
  EXPECT_EQ(window->records().lastRow(), 3);
}

// Each case resets to 612x450 first, so a drag from one case never carries into the next. At
// 800x600 the 150 extra pixels of height split 60 to the records grid and 90 to the summary, and
// the buttons sit 4 below the grid (34 + 240 + 4 = 278). A 40-pixel drag moves 40 from the summary
// to the records grid, while 611 wide or 391 high keeps the created geometry.
TEST_F(Manager, LayoutFollowsTheWindowAndTheSplitter) {
  open();
  struct Case {
    const char* what;
    int width, height, drag;
    int gridHeight, buttonsTop, splitterTop, summaryTop, summaryHeight, bottomTop, printLeft, exportLeft;
  };
  const Case cases[] = {
      {"as created", 612, 450, 0, 180, 218, 250, 293, 93, 390, 492, 392},
      {"larger", 800, 600, 0, 240, 278, 310, 353, 183, 540, 680, 580},
      {"splitter 40 down", 612, 450, 40, 220, 258, 290, 333, 53, 390, 492, 392},
      {"too narrow: nothing moves", 611, 700, 0, 180, 218, 250, 293, 93, 390, 492, 392},
      {"too low: nothing moves", 900, 391, 0, 180, 218, 250, 293, 93, 390, 492, 392},
  };
  for (const Case& c : cases) {
    window->resized(612, 450);
    window->resized(c.width, c.height);
    if (c.drag) {
      const int top = window->control(DesignManagerWindow::kSplitter).geometry.top();
      window->splitterDragged(top, top + c.drag);
    }
    auto g = [&](const char* name) { return window->control(QString::fromUtf8(name)).geometry; };
    EXPECT_EQ(g("高级表格1").height(), c.gridHeight) << c.what;
    EXPECT_EQ(g("按钮_添加记录").top(), c.buttonsTop) << c.what;
    EXPECT_EQ(g("按钮_保存数据").top(), c.buttonsTop) << c.what;
    EXPECT_EQ(g("分隔条1").top(), c.splitterTop) << c.what;
    EXPECT_EQ(g("高级表格2").top(), c.summaryTop) << c.what;
    EXPECT_EQ(g("高级表格2").height(), c.summaryHeight) << c.what;
    EXPECT_EQ(g("按钮_导出表格").top(), c.bottomTop) << c.what;
    EXPECT_EQ(g("按钮_打印表格").left(), c.printLeft) << c.what;
    EXPECT_EQ(g("按钮_导出表格").left(), c.exportLeft) << c.what;
  }
  // The next resize forgets the drag.
  window->resized(612, 450);
  EXPECT_EQ(window->control("高级表格1").geometry.height(), 180);
  // These four buttons stay hidden whatever the size.
  for (const char* hidden : {"按钮_生成网点", "按钮_导出工资条", "按钮_打印工资条", "按钮_对帐管理"})
    EXPECT_FALSE(window->visible(QString::fromUtf8(hidden))) << hidden;
}

// The only record is from 2001, outside June 2010, so the summary is empty while the records grid
// is not.
TEST_F(Manager, EmptyGridsAreNeitherExportedNorPrinted) {
  ASSERT_TRUE(storeRecords(folder.path, {{{0, "K1"}, {1, "A"}, {2, "2001-1-1"}}}));
  open();
  int printed = 0;
  window->onPrint = [&](const GridModel&) { ++printed; };
  EXPECT_EQ(window->exportSummary(), CsvOutcome::Empty);
  window->printSummary();
  EXPECT_EQ(printed, 0);
  // Export and print of the empty summary each raise one message; the second is the 表格中无内容
  // warning.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "表格中无内容！");
  EXPECT_EQ(ui.messages[1].icon, MessageIcon::Warning);
  // The records grid exports although the summary is empty...
  const QString csv = folder.dir.filePath("records.csv");
  // The queued answer is the path the save dialog returns for the records export.
  ui.saveAnswers.push_back(csv);
  EXPECT_EQ(window->exportRecords(), CsvOutcome::Done);
  // ...unless its first record has no number.
  window->records().grid().setText(1, 0, QString());
  // A blank number in the first record makes the records grid count as empty.
  EXPECT_EQ(window->exportRecords(), CsvOutcome::Empty);
  window->recordsMenu(RecordsMenuItem::ExportOrder);
  window->recordsMenu(RecordsMenuItem::PrintOrder);
  // The blanked-number export and the two menu items bring the messages from 2 to 3.
  EXPECT_EQ(ui.messages.size(), 3u);
}
