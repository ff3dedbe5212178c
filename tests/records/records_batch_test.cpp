// Records captured and edited by parvel-batch, as a designer's script would.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "gui/qt_printers.h"
#include "records/database_fixture.h"

namespace {

struct BatchRun {
  int status = -1;
  QStringList out;
  QString err;
};

BatchRun runBatch(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(PARVEL_BATCH), args);
  EXPECT_TRUE(p.waitForFinished(60000)) << args.join(' ').toStdString();
  BatchRun r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

QStringList records(const QStringList& dump) { return dump.mid(1); }

}  // namespace

TEST(RecordsBatch, CaptureThenEditAddAndSave) {
  parvel::testing::DatabaseFolder folder;
  const QString db = folder.path;
  BatchRun r = runBatch({"smart", "--db", db, "--capture", "TV'55", "--today", "2026-12-13"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "提示信息: 网点参数写入数据库完毕!\n");

  r = runBatch({"records", "--db", db, "--today", "2026-12-14", "--add", "--edit", "2,1=TV",
                "--edit", "2,4=200", "--save", "--dump-grid"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  ASSERT_EQ(r.out.size(), 3);
  EXPECT_TRUE(r.out[0].startsWith("模具编号,产品名称,制作日期,网区总长"));
  EXPECT_EQ(r.out[1],
            "TV'55,TV'55,2026年12月13日,20,16,,2,8,4,,,3,交叉布点,0.05,0.154,0.19,0.07,0.07,0.1,"
            "0.104,0.12,,,,,,,");
  // The new record: numbered after the last, its date, the spread and layout
  // defaults, then the lamp-to-edge distance derived from the width.
  EXPECT_TRUE(r.out[2].startsWith("TV'56,TV,2026年12月13日,,200,,,,100.00,60,,0.00,交叉布点"))
      << r.out[2].toStdString();

  r = runBatch({"records", "--db", db, "--dump-grid"});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(records(r.out).size(), 2);
  EXPECT_TRUE(r.out[2].startsWith("TV'56,TV,2026年12月13日,0,200,0,0,0,100,60,0,0,交叉布点"));
}

TEST(RecordsBatch, CopyPasteExportAndFailures) {
  parvel::testing::DatabaseFolder folder;
  const QString db = folder.path;
  for (const char* name : {"A1", "A2", "A3"})
    ASSERT_EQ(runBatch({"smart", "--db", db, "--capture", name}).status, 0);
  const QString csv = folder.dir.filePath("records.csv");
  BatchRun r = runBatch({"records", "--db", db, "--copy", "1,1", "--cursor", "3,0", "--paste",
                         "--dump-grid", "--export", csv});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out[3].startsWith("A1,A1,"));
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
  r = runBatch({"records", "--db", empty.path, "--export", csv + "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("表格中无内容！"));
}
