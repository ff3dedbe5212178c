/*
 * Tests the table routines against a database in a temporary folder. It covers OpenTable and
 * CloseTable with their error messages, CompactDesignDatabase with injected faults, and
 * SaveTableFromGrid writing a GridModel back to Mdots. The helpers write and count Xdots rows,
 * read a file's bytes, list a folder's files, and build an Mdots grid whose header and column
 * kinds come from the table's fields. The compaction tests compare bytes and folder contents
 * before and after, showing that a failed run leaves neither a changed file nor a stray copy.
 */
#include "records/table_routines.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/grid/grid_model.h"
#include "common/scripted_interaction.h"
#include "records/database_fixture.h"

using namespace parvel;
using namespace parvel::records;
using parvel::testing::DatabaseFolder;

namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  // An unreadable file gives empty bytes, which no stored database matches.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

void storeGroups(const QString& path, int count) {
  Connection c;
  ASSERT_TRUE(c.open(path, {}));
  Recordset rs;
  ASSERT_TRUE(rs.open(c, QStringLiteral("Xdots")));
  ASSERT_TRUE(c.beginTransaction());
  for (int i = 0; i < count; ++i) {
    rs.addNew();
    // Group names cycle Dots-1 to Dots-5 by i % 5 + 1. All rows go in one transaction, and a
    // failed step marks the test failed and returns from this helper only.
    rs.setValue(QStringLiteral("点组类"), QStringLiteral("Dots-%1").arg(i % 5 + 1));
    rs.setValue(QStringLiteral("坐标"), QStringLiteral("1 2"));
    ASSERT_TRUE(rs.update());
  }
  ASSERT_TRUE(c.commit());
}

int groupCount(const QString& path) {
  Connection c;
  // Gives −1 when the file or table won't open, so a count check fails instead of reading zero.
  if (!c.open(path, {})) return -1;
  Recordset rs;
  if (!rs.open(c, QStringLiteral("Xdots"))) return -1;
  return rs.recordCount();
}

// The Mdots grid as the records window holds it: field names in the header.
GridModel mdotsGrid(const QString& path) {
  Connection c;
  c.open(path, {});
  Recordset rs;
  rs.open(c, QStringLiteral("Mdots"));
  // Field 0 is left out, so grid column c is field c + 1 and the grid has one column fewer than
  // the table, with only its header row.
  GridModel grid(1, rs.fieldCount() - 1);
  for (int f = 1; f < rs.fieldCount(); ++f) {
    grid.setText(0, f - 1, rs.fieldName(f));
    // Date fields become date columns, the three numeric types number columns, and the rest text.
    const int t = rs.fieldType(f);
    grid.setColumnKind(f - 1, t == kFieldDate ? ColumnKind::Date
                              : (t == kFieldDouble || t == kFieldSingle || t == kFieldInteger)
                                  ? ColumnKind::Number
                                  : ColumnKind::Text);
  }
  return grid;
}

}  // namespace

TEST(OpenTable, ShowsWhichStepFailed) {
  DatabaseFolder folder;
  ScriptedInteraction ui;
  DesignDatabase db{folder.path, {}};
  // A good open adds no message, so the two expected messages come from the bad table name and
  // then the missing file.
  EXPECT_TRUE(OpenTable(db, QStringLiteral("Mdots"), ui));
  CloseTable(db);
  EXPECT_FALSE(OpenTable(db, QStringLiteral("Nodots"), ui));
  CloseTable(db);
  db.path = folder.dir.filePath(QStringLiteral("gone.db"));
  EXPECT_FALSE(OpenTable(db, QStringLiteral("Mdots"), ui));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("数据表名Nodots打开错误！"));
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(ui.messages[1].text, QStringLiteral("数据库连接错误！"));
  EXPECT_FALSE(QFile::exists(db.path));
}

TEST(CompactDesignDatabase, ReplacesTheFileWithACompactCopyKeepingEveryRow) {
  DatabaseFolder folder;
  storeGroups(folder.path, 200);
  {
    Connection c;
    ASSERT_TRUE(c.open(folder.path, {}));
    // Removing rows numbered above 50 leaves 50 of the 200 and gives compaction space to reclaim.
    ASSERT_TRUE(c.execute(QStringLiteral("DELETE FROM Xdots WHERE 编号 > ?"), {50}));
  }
  const qint64 before = QFileInfo(folder.path).size();
  EXPECT_EQ(CompactDesignDatabase(folder.path, {}, true), kCompactDone);
  EXPECT_EQ(groupCount(folder.path), 50);
  EXPECT_LE(QFileInfo(folder.path).size(), before);
  // Only the database is left in its folder, so no temporary copy remains.
  EXPECT_EQ(filesIn(QFileInfo(folder.path).absolutePath()), QStringList{"Parvel.db"});
}

TEST(CompactDesignDatabase, AnyFailureLeavesTheFileAsItWas) {
  DatabaseFolder folder;
  storeGroups(folder.path, 20);
  const QString dataDir = QFileInfo(folder.path).absolutePath();
  const QByteArray original = bytesOf(folder.path);

  CompactFaults failBeforeRename;
  // The hook gets the temporary copy's path and fails only once that copy exists, so the failure
  // falls after copying and before the swap.
  failBeforeRename.failAfterCopy = [](const QString& temp) { return QFile::exists(temp); };
  EXPECT_EQ(CompactDesignDatabase(folder.path, {}, true, &failBeforeRename), kCompactNotReplaced);
  EXPECT_EQ(bytesOf(folder.path), original);
  EXPECT_EQ(filesIn(dataDir), QStringList{"Parvel.db"});

  CompactFaults failingRename;
  // Every rename reports failure, so the compacted copy can't take the file's place.
  failingRename.rename = [](const QString&, const QString&) { return false; };
  EXPECT_EQ(CompactDesignDatabase(folder.path, {}, true, &failingRename), kCompactNotReplaced);
  EXPECT_EQ(bytesOf(folder.path), original);
  EXPECT_EQ(filesIn(dataDir), QStringList{"Parvel.db"});

  // A password the file does not have, or a missing file: compaction fails
  // and nothing is created.
  EXPECT_EQ(CompactDesignDatabase(folder.path, QStringLiteral("pw"), true), kCompactFailed);
  const QString missing = QDir(dataDir).filePath(QStringLiteral("none.db"));
  EXPECT_EQ(CompactDesignDatabase(missing, {}, true), kCompactFailed);
  EXPECT_FALSE(QFile::exists(missing));
  // After all the failures, the 20 stored rows are still there.
  EXPECT_EQ(groupCount(folder.path), 20);
}

TEST(CompactDesignDatabase, AFolderThatTakesNoCopyFailsWithoutTouchingTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "file modes do not stop root";
  DatabaseFolder folder;
  storeGroups(folder.path, 5);
  const QString dataDir = QFileInfo(folder.path).absolutePath();
  const QByteArray original = bytesOf(folder.path);
  // With only read and enter rights, the folder can't take a temporary copy.
  QFile::setPermissions(dataDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(CompactDesignDatabase(folder.path, {}, true), kCompactFailed);
  // Write permission is restored straight after the call, before the checks.
  QFile::setPermissions(dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(bytesOf(folder.path), original);
  EXPECT_EQ(filesIn(dataDir), QStringList{"Parvel.db"});
}

TEST(SaveTableFromGrid, ReplacesTheRowsInGridOrder) {
  DatabaseFolder folder;
  ScriptedInteraction ui;
  DesignDatabase db{folder.path, {}};
  GridModel grid = mdotsGrid(folder.path);
  // Row 0 keeps the field names, and rows 1 to 3 are records named out of alphabetical order, so
  // the check shows grid order is kept.
  grid.setRowCount(4);
  const QStringList names{"B-2", "A-1", "C-3"};
  for (int r = 1; r <= 3; ++r) grid.setText(r, 0, names[r - 1]);
  grid.setText(1, 2, QStringLiteral("2010年3月5日"));
  // Both the grid's own date text and a dashed date are expected to store 5 March 2010; the empty
  // cell stores NULL.
  grid.setText(2, 2, QStringLiteral("2010-3-5"));
  grid.setText(3, 2, QString());
  grid.setText(1, 6, QStringLiteral("2.7"));
  grid.setText(1, 13, QStringLiteral("0.05"));
  ASSERT_TRUE(SaveTableFromGrid(ui, grid, db, QStringLiteral("Mdots")));
  EXPECT_TRUE(ui.messages.empty());

  Connection c;
  ASSERT_TRUE(c.open(folder.path, {}));
  Recordset rs;
  ASSERT_TRUE(rs.open(c, QStringLiteral("Mdots")));
  ASSERT_EQ(rs.recordCount(), 3);
  QStringList stored;
  for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) stored << rs.text(QStringLiteral("模具编号"));
  EXPECT_EQ(stored, names);
  rs.moveFirst();
  // Field 3 is the table side of grid column 2.
  EXPECT_EQ(rs.date(3).date(), QDate(2010, 3, 5));
  EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("灯个数")), 2.7);
  EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("初始点直径")), 0.05);
  EXPECT_EQ(rs.value(QStringLiteral("网区总长")).toDouble(), 0.0);  // empty number cell
  rs.moveNext();
  EXPECT_EQ(rs.date(3).date(), QDate(2010, 3, 5));
  rs.moveNext();
  EXPECT_TRUE(rs.value(3).isNull());
  c.close();

  // Only the header row: the table ends up empty.
  GridModel header = mdotsGrid(folder.path);
  ASSERT_TRUE(SaveTableFromGrid(ui, header, db, QStringLiteral("Mdots")));
  ASSERT_TRUE(c.open(folder.path, {}));
  ASSERT_TRUE(rs.open(c, QStringLiteral("Mdots")));
  EXPECT_EQ(rs.recordCount(), 0);
}

TEST(SaveTableFromGrid, AFailureHalfWayKeepsTheStoredRows) {
  DatabaseFolder folder;
  ScriptedInteraction ui;
  DesignDatabase db{folder.path, {}};
  GridModel grid = mdotsGrid(folder.path);
  grid.setRowCount(3);
  grid.setText(1, 0, QStringLiteral("K1"));
  grid.setText(2, 0, QStringLiteral("K2"));
  // This first save stores K1 and K2, the rows the failing save must leave alone.
  ASSERT_TRUE(SaveTableFromGrid(ui, grid, db, QStringLiteral("Mdots")));

  // A text column over a number field holding no number fails its row.
  GridModel bad = mdotsGrid(folder.path);
  bad.setColumnKind(3, ColumnKind::Text);
  bad.setRowCount(4);
  bad.setText(1, 0, QStringLiteral("N1"));
  bad.setText(2, 0, QStringLiteral("N2"));
  // Rows 1 and 2 leave column 3 empty, so the bad value sits in the third row and fails after two
  // rows were already written.
  bad.setText(3, 3, QStringLiteral("abc"));
  EXPECT_FALSE(SaveTableFromGrid(ui, bad, db, QStringLiteral("Mdots")));
  // A single message is expected, with an error title and naming the field that failed.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, QStringLiteral("错误提示:"));
  EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("网区总长")));

  Connection c;
  ASSERT_TRUE(c.open(folder.path, {}));
  Recordset rs;
  ASSERT_TRUE(rs.open(c, QStringLiteral("Mdots")));
  QStringList stored;
  for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) stored << rs.text(QStringLiteral("模具编号"));
  // Neither N1 nor N2 is kept: the rows written before the failure are undone, and the earlier K1
  // and K2 remain.
  EXPECT_EQ(stored, (QStringList{"K1", "K2"}));
}
