/*
 * Tests the combined query window against a records table stored on disk first. The fixture stores
 * the rows, creates a design manager window with its clock fixed at 2010-06-20 10:00, then builds
 * the query window over that manager's records and summary panels. Conditions are added by picking
 * field, operator, value and relation in the window's controls. Runs click the run button after
 * queueing an answer for the message it raises. Results are record positions in the records grid,
 * and some tests then step the display that copies them into the summary grid.
 */
#include "records/combined_query_window.h"

#include <gtest/gtest.h>

#include "common/scripted_interaction.h"
#include "gui/qt_printers.h"
#include "records/design_manager_window.h"
#include "records/records_fixture.h"

using namespace parvel;
using namespace parvel::records;
using parvel::testing::DatabaseFolder;
using parvel::testing::storeRecords;

namespace {

class Query : public ::testing::Test {
 protected:
  DatabaseFolder folder;
  ScriptedInteraction ui;
  // Members are built in declaration order, so folder already holds its path when db is
  // constructed from it; the second argument is the empty password.
  DesignDatabase db{folder.path, {}};
  std::unique_ptr<DesignManagerWindow> manager;
  std::unique_ptr<CombinedQueryWindow> query;

  // The rows must be stored before the manager is created, because create() reads the table; an
  // ASSERT failure here leaves only this helper, not the test.
  void open(const std::vector<parvel::testing::RecordTexts>& rows) {
    ASSERT_TRUE(storeRecords(folder.path, rows));
    manager = std::make_unique<DesignManagerWindow>(db, ui);
    manager->create(QDateTime(QDate(2010, 6, 20), QTime(10, 0)));
    // The query window works on the manager's own records and summary panels, so results and the
    // display act on grids the manager owns.
    query = std::make_unique<CombinedQueryWindow>(db, ui, manager->records(), manager->summary());
    query->create();
  }
  // Adds a condition as picked in the dialog.
  void condition(const QString& field, const QString& op, const QString& value, const QString& relation) {
    // Combo entries are found by their visible text; indexOf gives -1 for a text the combo does
    // not hold.
    query->select(CombinedQueryWindow::kFieldCombo,
                  int(query->control(CombinedQueryWindow::kFieldCombo).items.indexOf(field)));
    query->select(CombinedQueryWindow::kOperatorCombo,
                  int(query->control(CombinedQueryWindow::kOperatorCombo).items.indexOf(op)));
    // Date fields show a date picker in place of the edit box, so their value is parsed from
    // yyyy-MM-dd and set on the picker.
    if (query->visible(CombinedQueryWindow::kValueDate))
      query->setValueDate(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")));
    else
      query->setText(CombinedQueryWindow::kValueEdit, value);
    // Index 0 is 与; any other relation text selects index 1, which the tests use for 或.
    query->select(CombinedQueryWindow::kRelationCombo, relation == "与" ? 0 : 1);
    query->click(CombinedQueryWindow::kAdd);
  }
  std::vector<int> run(MessageAnswer answer = MessageAnswer::Cancel) {
    // The run ends in a 执行结果 message whose reply is queued here; the tests that expect a running
    // display pass Ok.
    ui.messageAnswers.push_back(answer);
    query->click(CombinedQueryWindow::kRun);
    return query->results();
  }
  void clear() {
    // Always deletes the first condition and queues Ok for its confirmation, until the list is
    // empty.
    while (!query->conditions().empty()) {
      query->selectCondition(0);
      ui.messageAnswers.push_back(MessageAnswer::Ok);
      query->click(CombinedQueryWindow::kDelete);
    }
  }
};

// Columns used: 0 模具编号, 1 产品名称, 2 制作日期, 6 灯个数. Row 2 stores its date in the written form, row 1
// only contains 01, row 3 is exactly 01, and two lamp counts are decimals.
const std::vector<parvel::testing::RecordTexts> kRecords = {
    {{0, "M-01A"}, {1, "P"}, {2, "2010-3-5"}, {6, "2.6"}},
    {{0, "2010-01"}, {1, "P"}, {2, "2010年3月5日"}, {6, "4"}},
    {{0, "01"}, {1, "Q"}, {2, "2010-3-6"}, {6, "1.5"}},
    {{0, "K9"}, {1, "Q"}, {2, "2010-3-4"}, {6, "7"}},
};

}  // namespace

// With an empty table the field list holds 28 fields and text fields offer three operators;
// picking the date field at index 2 swaps the edit box for the date picker with 当天 first, and the
// numeric field at index 6 offers five operators.
TEST_F(Query, FieldsAndOperatorsFollowTheTable) {
  open({});
  const QStringList& fields = query->control(CombinedQueryWindow::kFieldCombo).items;
  ASSERT_EQ(fields.size(), 28);
  EXPECT_EQ(fields.front(), "模具编号");
  EXPECT_EQ(query->control(CombinedQueryWindow::kOperatorCombo).items,
            (QStringList{"近似等于", "绝对等于", "不等于"}));
  query->select(CombinedQueryWindow::kFieldCombo, 2);
  EXPECT_TRUE(query->visible(CombinedQueryWindow::kValueDate));
  EXPECT_FALSE(query->visible(CombinedQueryWindow::kValueEdit));
  EXPECT_EQ(query->control(CombinedQueryWindow::kOperatorCombo).items.front(), "当天");
  query->select(CombinedQueryWindow::kFieldCombo, 6);
  EXPECT_EQ(query->control(CombinedQueryWindow::kOperatorCombo).items.size(), 5);
  EXPECT_EQ(query->control(CombinedQueryWindow::kOperatorCombo).items[1], "大于");
  EXPECT_FALSE(query->enabled(CombinedQueryWindow::kDatabaseCombo));
}

// Each case lists its expected 1-based record positions. For example, 当天 2010-03-05 finds both the
// dashed and the written form of that day (rows 1 and 2), 近似等于 01 finds every number containing
// 01, and 产品名称=P 与 plus 模具编号=K9 或 gives rows 1, 2 and 4.
TEST_F(Query, ConditionsMatchAsTheDesignerMeansThem) {
  open(kRecords);
  struct Case {
    const char* what;
    std::vector<std::array<QString, 4>> conditions;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"more than 3 lamps", {{"灯个数", "大于", "3", "与"}}, {2, 4}},
      {"numbers compare as whole numbers", {{"灯个数", "等于", "2", "与"}}, {1, 3}},
      {"the day at any time", {{"制作日期", "当天", "2010-03-05", "与"}}, {1, 2}},
      {"before a day", {{"制作日期", "在此之前", "2010-03-05", "与"}}, {4}},
      {"text containing 01", {{"模具编号", "近似等于", "01", "与"}}, {1, 2, 3}},
      {"text equal to 01", {{"模具编号", "绝对等于", "01", "与"}}, {3}},
      {"text other than 01", {{"模具编号", "不等于", "01", "与"}}, {1, 2, 4}},
      {"all of the 与 conditions",
       {{"产品名称", "绝对等于", "Q", "与"}, {"灯个数", "大于", "3", "与"}}, {4}},
      {"或 conditions alone find only their rows",
       {{"模具编号", "绝对等于", "K9", "或"}, {"模具编号", "绝对等于", "01", "或"}}, {3, 4}},
      {"a 与 condition or a 或 condition",
       {{"产品名称", "绝对等于", "P", "与"}, {"模具编号", "绝对等于", "K9", "或"}}, {1, 2, 4}},
  };
  for (const Case& c : cases) {
    // Every case starts from an empty condition list, so conditions never carry over between
    // cases.
    clear();
    for (const auto& [field, op, value, relation] : c.conditions) condition(field, op, value, relation);
    EXPECT_EQ(run(), c.rows) << c.what;
    // The total is the table's record count, 4, however many rows match.
    EXPECT_EQ(query->total(), 4) << c.what;
  }
  // The timing text and the question.
  EXPECT_TRUE(query->text(CombinedQueryWindow::kResultLabel).endsWith("毫秒/3条记录"));
  // The label and message come from the last case, which found 3 of the 4 records: 记录条数 counts the
  // table and 结果数 counts the matches.
  EXPECT_EQ(ui.messages.back().title, "执行结果");
  EXPECT_TRUE(ui.messages.back().text.contains("记录条数:4\r\n结果数:3"));
}

// Refused actions show a message and add or delete nothing: a run without conditions, an empty
// value, an exact duplicate. The same field, operator and value with 或 is a new condition, so
// relation takes part in the duplicate check.
TEST_F(Query, RefusalsLeaveTheListAsItWas) {
  open(kRecords);
  query->click(CombinedQueryWindow::kRun);
  EXPECT_EQ(ui.messages.back().text, "无任何条件可查!");
  EXPECT_EQ(ui.messages.back().title, "错误");
  condition("模具编号", "近似等于", "", "与");
  EXPECT_EQ(ui.messages.back().text, "请输入有效查询条件");
  EXPECT_EQ(ui.messages.back().title, "警告");
  condition("灯个数", "大于", "3", "与");
  condition("灯个数", "大于", "3", "与");
  EXPECT_EQ(ui.messages.back().text, "有相同条件！");
  EXPECT_EQ(ui.messages.back().icon, MessageIcon::Error);
  condition("灯个数", "大于", "3", "或");
  // Two remain: the empty-value add and the duplicate add left the list unchanged.
  EXPECT_EQ(query->conditions().size(), 2u);
  EXPECT_EQ(query->conditions()[1].relation, "或");

  // -1 selects no condition, so delete warns instead of asking.
  query->selectCondition(-1);
  query->click(CombinedQueryWindow::kDelete);
  EXPECT_EQ(ui.messages.back().text, "请选择删除");
  query->selectCondition(0);
  ui.messageAnswers.push_back(MessageAnswer::Cancel);
  query->click(CombinedQueryWindow::kDelete);
  EXPECT_EQ(ui.messages.back().text, "确实要删除此项件条？");
  EXPECT_EQ(query->conditions().size(), 2u);
}

// With 大于 1 the record holding 1.5 lamps is left out, giving positions 1, 2 and 4.
TEST_F(Query, TheDisplayFillsTheSummaryAndCanBeStopped) {
  open(kRecords);
  condition("灯个数", "大于", "1", "与");  // 1.5 lamps count as 1
  EXPECT_EQ(run(MessageAnswer::Ok), (std::vector<int>{1, 2, 4}));
  // While the display runs, run is disabled and the summary grid stays hidden until the end.
  ASSERT_TRUE(query->displayRunning());
  EXPECT_FALSE(query->enabled(CombinedQueryWindow::kRun));
  EXPECT_FALSE(manager->summary().gridVisible());
  EXPECT_TRUE(query->displayStep(1));
  // One of three results copied gives 1 * 10000 / 3, truncated to 3333.
  EXPECT_EQ(query->progress(), 3333);
  query->runDisplayToEnd();
  EXPECT_FALSE(query->displayRunning());
  const GridModel& s = manager->summary().grid();
  // Five rows: the header, the three results and the average row.
  ASSERT_EQ(s.rowCount(), 5);
  EXPECT_EQ(s.text(1, 0), "M-01A");
  EXPECT_EQ(s.text(3, 0), "K9");
  EXPECT_EQ(s.text(4, 0), "平均值");
  EXPECT_TRUE(manager->summary().gridVisible());
  // A finished display relabels stop as 显示完成 and disables it.
  EXPECT_EQ(query->control(CombinedQueryWindow::kStop).label, "显示完成");
  EXPECT_FALSE(query->enabled(CombinedQueryWindow::kStop));

  // Stopped after one row: that row and its average.
  run(MessageAnswer::Ok);
  query->displayStep(1);
  query->click(CombinedQueryWindow::kStop);
  EXPECT_FALSE(query->displayRunning());
  // Stopping after one step keeps what was copied: the header, one record and an average row,
  // three rows.
  EXPECT_EQ(s.rowCount(), 3);
  EXPECT_EQ(s.text(2, 0), "平均值");
  EXPECT_EQ(query->text(CombinedQueryWindow::kProgressLabel), "已中止");

  // Results are positions in the records grid: after an unsaved insert the
  // display shows the rows now at those positions.
  manager->records().moveCursor(1, 0);
  manager->records().insertRecord();
  run(MessageAnswer::Ok);
  query->runDisplayToEnd();
  EXPECT_EQ(s.text(1, 0), manager->records().grid().text(1, 0));
  EXPECT_EQ(s.text(2, 0), "M-01A");
}

// With no records the run finds nothing and the display, run to its end, leaves the summary grid
// hidden.
TEST_F(Query, AnEmptyTableHasNothingToShow) {
  open({});
  condition("灯个数", "大于", "3", "与");
  EXPECT_TRUE(run(MessageAnswer::Ok).empty());
  EXPECT_EQ(query->total(), 0);
  query->runDisplayToEnd();
  EXPECT_FALSE(manager->summary().gridVisible());
}
