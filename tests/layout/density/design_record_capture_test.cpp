/*
 * Tests for CaptureDesignRecord, which asks for a product name and stores the SmartLayoutWindow's
 * current values as one row in the design database. It reports success or failure in a message
 * box. The fixture builds the window on the headless session's parameters and opens a database in
 * a temporary folder. It also logs every stay-on-top change the command makes. capture() queues
 * the name answer before running the command, and stored() reads the Mdots table back through its
 * own connection, so each check sees what reached the file.
 */
#include "layout/density/design_record_capture.h"

#include <gtest/gtest.h>

#include "density_test_cad.h"
#include "records/database_fixture.h"

using namespace parvel;
using namespace parvel::records;

namespace {

class Capture : public ::testing::Test {
 protected:
  parvel::testing::DensityTestCad cad;
  // Members are built in declaration order, so the window must come after cad, whose params it is
  // built from.
  SmartLayoutWindow w{cad.params};
  parvel::testing::DatabaseFolder folder;
  // Declared after folder because the database is opened on folder.path.
  DesignDatabase db{folder.path, {}};
  // A fixed day, so the stored date field can be compared as exact yyyy-MM-dd text.
  const QDate today{2026, 12, 13};
  // Each onStayOnTop call is appended, so a successful capture shows the drop and the restore as
  // {false, true}.
  std::vector<bool> stayOnTop;

  void SetUp() override {
    w.onStayOnTop = [this](bool onTop) { stayOnTop.push_back(onTop); };
  }

  // The scripted UI uses up its answers in order, so the name must be queued before the command
  // asks for it; std::nullopt acts as a cancelled prompt.
  void capture(const std::optional<QString>& name) {
    cad.ui.inputAnswers.push_back(name);
    CaptureDesignRecord(w, db, cad.ui, today);
  }

  // Every stored row, each field of 1..21 as text.
  std::vector<QStringList> stored() {
    std::vector<QStringList> rows;
    Connection c;
    // A database that cannot be opened gives no rows, the same result as an empty table.
    if (!c.open(folder.path, {})) return rows;
    Recordset rs;
    if (!rs.open(c, QStringLiteral("Mdots"))) return rows;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
      QStringList row;
      for (const QString& f : kCaptureFields) row << rs.text(f);
      // The third field is replaced by its date in a fixed format, so the comparison does not
      // depend on how rs.text renders dates.
      row[2] = rs.date(3).toString(QStringLiteral("yyyy-MM-dd"));
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace

TEST_F(Capture, StoresTheWindowsDefaults) {
  capture(QStringLiteral("TV-55"));
  EXPECT_EQ(cad.ui.inputPrompts, QStringList{"请输入欲保存的产品(项目)名称"});
  ASSERT_EQ(cad.ui.messages.size(), 1u);
  EXPECT_EQ(cad.ui.messages[0].text, QStringLiteral("网点参数写入数据库完毕!"));
  EXPECT_EQ(cad.ui.messages[0].title, QStringLiteral("提示信息:"));
  EXPECT_EQ(cad.ui.messages[0].icon, MessageIcon::Information);
  // The window leaves stay-on-top only while the command runs and is put back afterwards.
  EXPECT_EQ(stayOnTop, (std::vector<bool>{false, true}));
  const std::vector<QStringList> rows = stored();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (QStringList{"TV-55", "TV-55", "2026-12-13", "20", "16", "", "2", "8", "4", "",
                                  "", "3", "交叉布点", "0.05", "0.154", "0.19", "0.07", "0.07", "0.1",
                                  "0.104", "0.12"}));
}

TEST_F(Capture, OneLedLeavesTheBetweenDiameterEmptyAndTakesTheCentreLine) {
  w.setText(SmartLayoutWindow::kLedCount, QStringLiteral("1"));
  w.setChecked(QStringLiteral("单选框_竖直"), true);
  capture(QStringLiteral("one"));
  const std::vector<QStringList> rows = stored();
  ASSERT_EQ(rows.size(), 1u);
  // The row above the bottom edge is the centre line, at half the width.
  EXPECT_EQ(w.table().rowCount(), 4);
  // With one LED, the fifth field takes half the default width of 16, which is 8. The
  // between-diameter field at index 16 stays empty.
  EXPECT_EQ(rows[0][8], "8");
  EXPECT_EQ(rows[0][16], "");
  EXPECT_EQ(rows[0][12], "竖直布点");
}

TEST_F(Capture, NamesAreStoredVerbatimAndEveryCaptureAddsARow) {
  // A quote, statement-like text and an empty string must each come back byte for byte, and the
  // empty name still adds its own row.
  const QStringList names{"it's", "\";-- drop table Mdots", "", "TV-55"};
  for (const QString& n : names) capture(n);
  const std::vector<QStringList> rows = stored();
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[size_t(i)][0], names[i]);
}

TEST_F(Capture, CancelOrAMissingDatabaseWritesNothing) {
  // Cancelling writes nothing, shows nothing and never toggles stay-on-top.
  capture(std::nullopt);
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(cad.ui.messages.empty());
  EXPECT_TRUE(stayOnTop.empty());

  // Compaction of a missing file fails: the command ends without a word.
  db.path = folder.dir.filePath(QStringLiteral("none.db"));
  capture(QStringLiteral("x"));
  EXPECT_TRUE(cad.ui.messages.empty());
  EXPECT_FALSE(QFile::exists(db.path));

  // A field that holds no number fails the insert and says so.
  db.path = folder.path;
  // "0.1x" is not a number, so the insert fails with a warning and no row is stored.
  w.setText(SmartLayoutWindow::kPitchX1, QStringLiteral("0.1x"));
  capture(QStringLiteral("bad"));
  ASSERT_EQ(cad.ui.messages.size(), 1u);
  EXPECT_EQ(cad.ui.messages[0].text, QStringLiteral("网点参数写入数据库失败!"));
  EXPECT_EQ(cad.ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(stored().empty());
}
