// Records captured and edited by parvel-batch, as a designer's script would.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "common/batch_process.h"
#include "gui/qt_printers.h"
#include "records/database_fixture.h"

namespace {

using parvel::testing::BatchRun;
using parvel::testing::runBatch;

// Drops the header line of a grid dump, leaving one line per record.
QStringList records(const QStringList& dump) { return dump.mid(1); }

}  // namespace

// The capture stores one record under TV'55 with today 2026-12-13. The second run adds a record
// and edits row 2, column 1 to TV and column 4 to 200, then saves and dumps the header and both
// records.
TEST(RecordsBatch, CaptureThenEditAddAndSave) {
  parvel::testing::DatabaseFolder folder;
  const QString db = folder.path;
  BatchRun r = runBatch({"smart", "--db", db, "--capture", "TV'55", "--today", "2026-12-13"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "提示信息: 网点参数写入数据库完毕!\n");

  r = runBatch({"records", "--db", db, "--today", "2026-12-14", "--add", "--edit", "2,1=TV",
                "--edit", "2,4=200", "--save", "--dump-grid"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  ASSERT_EQ(r.lines.size(), 3);
  EXPECT_TRUE(r.lines[0].startsWith("模具编号,产品名称,制作日期,网区总长"));
  EXPECT_EQ(r.lines[1],
            "TV'55,TV'55,2026年12月13日,20,16,,2,8,4,,,3,交叉布点,0.05,0.154,0.19,0.07,0.07,0.1,"
            "0.104,0.12,,,,,,,");
  // The new record: numbered after the last, its date, the spread and layout
  // defaults, then the lamp-to-edge distance derived from the width.
  EXPECT_TRUE(r.lines[2].startsWith("TV'56,TV,2026年12月13日,,200,,,,100.00,60,,0.00,交叉布点"))
      << r.lines[2].toStdString();

  // After reloading, empty numeric cells read 0 and 100.00 reads 100, unlike the grid dump taken
  // before saving.
  r = runBatch({"records", "--db", db, "--dump-grid"});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(records(r.lines).size(), 2);
  EXPECT_TRUE(r.lines[2].startsWith("TV'56,TV,2026年12月13日,0,200,0,0,0,100,60,0,0,交叉布点"));
}

// Three captures give records A1, A2, A3. After copying and pasting at row 3, the third record
// line starts with A1's number and name.
TEST(RecordsBatch, CopyPasteExportAndFailures) {
  parvel::testing::DatabaseFolder folder;
  const QString db = folder.path;
  for (const char* name : {"A1", "A2", "A3"})
    ASSERT_EQ(runBatch({"smart", "--db", db, "--capture", name}).status, 0);
  const QString csv = folder.dir.filePath("records.csv");
  BatchRun r = runBatch({"records", "--db", db, "--copy", "1,1", "--cursor", "3,0", "--paste",
                         "--dump-grid", "--export", csv});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.lines[3].startsWith("A1,A1,"));
  EXPECT_TRUE(QFile::exists(csv));

  // A missing database, a missing --db, a bad step.
  r = runBatch({"records", "--db", folder.dir.filePath("none.db"), "--dump-grid"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("数据库连接错误！"));
  EXPECT_FALSE(QFile::exists(folder.dir.filePath("none.db")));
  EXPECT_EQ(runBatch({"records", "--dump-grid"}).status, 2);
  EXPECT_EQ(runBatch({"records", "--db", db, "--edit", "1,99=x"}).status, 2);
  EXPECT_EQ(runBatch({"smart", "--capture", "x"}).status, 2);
  EXPECT_EQ(runBatch({"linear", "--db", db, "--capture", "x"}).status, 2);
  r = runBatch({"smart", "--db", folder.dir.filePath("none.db"), "--capture", "x"});
  EXPECT_EQ(r.status, 1);

  // Exporting a grid without records is refused.
  parvel::testing::DatabaseFolder empty;
  // A fresh database has no records, so the export is refused with status 1 and the window's
  // message.
  r = runBatch({"records", "--db", empty.path, "--export", csv + "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("表格中无内容！"));
}

// The captures fall on May 31, June 1 and June 15, and their product names equal their numbers.
TEST(RecordsBatch, SummaryQueryAndPrint) {
  parvel::testing::DatabaseFolder folder;
  const QString db = folder.path;
  const char* captures[][2] = {{"A-1", "2010-05-31"}, {"A-2", "2010-06-01"}, {"B-1", "2010-06-15"}};
  for (const auto& [name, day] : captures)
    ASSERT_EQ(runBatch({"smart", "--db", db, "--capture", name, "--today", day}).status, 0);

  BatchRun r = runBatch({"records", "--db", db, "--today", "2010-06-20", "--dates", "2010-06-01,2010-06-15",
                         "--dump-groups", "--product", "全部显示", "--dump-summary"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // Three product lines, then four summary lines: the header, A-2, B-1 and the average row.
  ASSERT_EQ(r.lines.size(), 3 + 4);
  EXPECT_EQ(r.lines.mid(0, 3), (QStringList{"全部显示", "A-2", "B-1"}));
  EXPECT_TRUE(r.lines[4].startsWith("A-2,A-2,2010年6月1日"));
  EXPECT_TRUE(r.lines[6].startsWith("平均值,"));

  const QString pdf = folder.dir.filePath("summary.pdf");
  // The 或 condition containing "-" matches every capture, so the 与 condition for May 31 adds
  // nothing new and all three records are found.
  r = runBatch({"records", "--db", db, "--query", "模具编号,近似等于,-,或", "--query", "制作日期,当天,2010-05-31,与",
                "--run-query", "--dump-summary", "--print-summary", pdf});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("执行结果: 运行时间:")) << r.err.toStdString();
  EXPECT_EQ(records(r.lines).size(), 4);  // three records and the average row

  QProcess text;
  // Reads the printed PDF back as text with pdftotext, which must be installed; the wait allows 30
  // seconds.
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* expected : {"模具编号", "A-1", "A-2", "B-1", "平均值", "2010年6月15日", "EdgeAreaRatio"})
    EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected;

  // A product that is not listed, a query step without its parts.
  EXPECT_EQ(runBatch({"records", "--db", db, "--product", "none"}).status, 2);
  EXPECT_EQ(runBatch({"records", "--db", db, "--query", "灯个数,大于"}).status, 2);
  // Nothing to print: refused with the window's message.
  r = runBatch({"records", "--db", db, "--today", "2030-01-01", "--print-summary", pdf + "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("表格中无内容！"));
}
