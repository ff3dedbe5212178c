/*
 * Tests the database layer directly on a fresh schema file made by DatabaseFolder. A Connection
 * opens an existing file with a password; a Recordset opens a table by name through that
 * connection and acts as a cursor. Rows are written with addNew, setValue and update, walked with
 * moveFirst, moveNext and atEnd, and narrowed with setFilter and find, which take field=value
 * criteria text. dateFromText turns the written and dashed date forms into a day. Each test makes
 * its own folder, so no state passes between tests.
 */
#include "records/database_engine.h"

#include <QFile>
#include <gtest/gtest.h>

#include "records/date_text.h"
#include "records/database_fixture.h"

using namespace parvel::records;
using parvel::testing::DatabaseFolder;

namespace {

// Appends one Xdots row through the cursor; a failed update reports lastError and ends only this
// helper.
void addGroup(Recordset& rs, const QString& cls, const QString& name, const QString& coords) {
  rs.addNew();
  rs.setValue(QStringLiteral("点组类"), cls);
  rs.setValue(QStringLiteral("点组名"), name);
  rs.setValue(QStringLiteral("坐标"), coords);
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
}

}  // namespace

// Only the empty password opens the file; a missing path fails without being created.
TEST(Connection, OpensOnlyAnExistingFileWithTheEmptyPassword) {
  DatabaseFolder folder;
  Connection c;
  EXPECT_TRUE(c.open(folder.path, {}));
  c.close();
  EXPECT_FALSE(c.open(folder.path, QStringLiteral("secret")));
  const QString missing = folder.dir.filePath(QStringLiteral("data/none.db"));
  EXPECT_FALSE(c.open(missing, {}));
  EXPECT_FALSE(QFile::exists(missing));
  // Commit and roll back without a begun transaction are harmless.
  ASSERT_TRUE(c.open(folder.path, {}));
  // Commit with no transaction begun still reports success, and rollback leaves the connection
  // open.
  EXPECT_TRUE(c.commit());
  c.rollback();
  EXPECT_TRUE(c.isOpen());
}

TEST(Recordset, KeepsInsertionOrderAssignsKeysAndFiltersAndFinds) {
  DatabaseFolder folder;
  Connection c;
  ASSERT_TRUE(c.open(folder.path, {}));
  Recordset rs;
  ASSERT_TRUE(rs.open(c, QStringLiteral("Xdots")));
  EXPECT_EQ(rs.recordCount(), 0);
  EXPECT_TRUE(rs.atEnd());
  addGroup(rs, QStringLiteral("Dots-30"), QStringLiteral("Lay-1"), QStringLiteral("0.3 8.3"));
  addGroup(rs, QStringLiteral("Dots-2"), QStringLiteral("Lay-1"), QStringLiteral("1 2 3 4"));
  addGroup(rs, QStringLiteral("Dots-30"), QStringLiteral("Lay-2"), QStringLiteral("2 -0.35"));
  // Keys 1, 2 and 3 follow insertion order; after update the cursor stays on the new row, so it
  // reads 3.
  EXPECT_EQ(rs.value(QStringLiteral("编号")).toInt(), 3);

  // Reopening reloads from the file: three rows, four fields, the integer key first.
  ASSERT_TRUE(rs.open(c, QStringLiteral("Xdots")));
  ASSERT_EQ(rs.recordCount(), 3);
  EXPECT_EQ(rs.fieldCount(), 4);
  EXPECT_EQ(rs.fieldName(0), QStringLiteral("编号"));
  EXPECT_EQ(rs.fieldType(0), kFieldInteger);
  EXPECT_EQ(rs.fieldType(QStringLiteral("点组类")), kFieldText);
  EXPECT_EQ(rs.fieldType(QStringLiteral("坐标")), kFieldLongText);
  QStringList names;
  for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) names << rs.text(QStringLiteral("坐标"));
  EXPECT_EQ(names, (QStringList{"0.3 8.3", "1 2 3 4", "2 -0.35"}));

  // The filter keeps two of the three rows in insertion order and puts the cursor on the first.
  ASSERT_TRUE(rs.setFilter(QStringLiteral("点组类='Dots-30'")));
  ASSERT_EQ(rs.recordCount(), 2);
  EXPECT_EQ(rs.position(), 0);
  EXPECT_EQ(rs.text(QStringLiteral("点组名")), QStringLiteral("Lay-1"));
  rs.moveLast();
  EXPECT_EQ(rs.text(QStringLiteral("点组名")), QStringLiteral("Lay-2"));

  // An empty filter restores every row.
  ASSERT_TRUE(rs.setFilter({}));
  EXPECT_EQ(rs.recordCount(), 3);
  rs.moveFirst();
  // find searches forward from the current row, that row included; from position 2 a key behind it
  // is not found and the cursor ends past the last row.
  ASSERT_TRUE(rs.find(QStringLiteral("编号=2")));
  EXPECT_EQ(rs.position(), 1);
  EXPECT_EQ(rs.text(QStringLiteral("点组类")), QStringLiteral("Dots-2"));
  EXPECT_TRUE(rs.find(QStringLiteral("编号=2")));  // from the current row, itself included
  rs.move(2);
  EXPECT_FALSE(rs.find(QStringLiteral("编号=1")));  // forward only
  EXPECT_TRUE(rs.atEnd());

  // Changing a row in place.
  rs.moveFirst();
  // Without addNew, setValue and update change the row under the cursor.
  rs.setValue(QStringLiteral("坐标"), QStringLiteral("4.3 4.3"));
  ASSERT_TRUE(rs.update());
  ASSERT_TRUE(rs.open(c, QStringLiteral("Xdots")));
  EXPECT_EQ(rs.text(QStringLiteral("坐标")), QStringLiteral("4.3 4.3"));

  // A key removed stays unused: the next row still comes last.
  ASSERT_TRUE(rs.deleteAll());
  addGroup(rs, QStringLiteral("Dots-1"), QStringLiteral("Lay-1"), QStringLiteral("4.3 4.3"));
  EXPECT_EQ(rs.value(QStringLiteral("编号")).toInt(), 4);
}

// A doubled quote stands for one apostrophe, so 'it''s' matches the row stored as it's. Each
// hostile criteria text must leave zero rows, whether it matches nothing or setFilter refuses it;
// the loop checks only the count.
TEST(Recordset, CriteriaAreValuesNeverStatements) {
  DatabaseFolder folder;
  Connection c;
  ASSERT_TRUE(c.open(folder.path, {}));
  Recordset rs;
  ASSERT_TRUE(rs.open(c, QStringLiteral("Xdots")));
  addGroup(rs, QStringLiteral("it's"), QStringLiteral("Lay-1"), QStringLiteral("1 1"));
  addGroup(rs, QStringLiteral("x"), QStringLiteral("Lay-1"), QStringLiteral("1 1"));

  EXPECT_TRUE(rs.setFilter(QStringLiteral("点组类='it''s'")));
  EXPECT_EQ(rs.recordCount(), 1);
  // Texts that would change a spliced statement match nothing or are refused.
  const char* hostile[] = {
      "点组类='x' OR 1=1",
      "点组类='' OR ''=''",
      "点组类='x'; DELETE FROM Xdots; --'",
      "nosuchfield='x'",
      "编号=1 OR 1=1",
      "点组类 LIKE '%'",
  };
  for (const char* criteria : hostile) {
    rs.setFilter(QString::fromUtf8(criteria));
    EXPECT_EQ(rs.recordCount(), 0) << criteria;
  }
  ASSERT_TRUE(rs.setFilter({}));
  EXPECT_EQ(rs.recordCount(), 2);
}

// Mdots has 29 fields. Text converts to each field's type: the written date becomes that day at
// midnight, "20" becomes 20.0, an empty text is stored as null, and quotes in a text field are
// stored unchanged.
TEST(Recordset, WritesConvertToTheFieldsTypes) {
  DatabaseFolder folder;
  Connection c;
  ASSERT_TRUE(c.open(folder.path, {}));
  Recordset rs;
  ASSERT_TRUE(rs.open(c, QStringLiteral("Mdots")));
  EXPECT_EQ(rs.fieldCount(), 29);
  EXPECT_EQ(rs.fieldType(QStringLiteral("制作日期")), kFieldDate);
  EXPECT_EQ(rs.fieldType(QStringLiteral("网区总长")), kFieldDouble);
  rs.addNew();
  rs.setValue(QStringLiteral("模具编号"), QStringLiteral("A'1\";--"));
  rs.setValue(QStringLiteral("制作日期"), QStringLiteral("2010年3月5日"));
  rs.setValue(QStringLiteral("网区总长"), QStringLiteral("20"));
  rs.setValue(QStringLiteral("网区总宽"), QStringLiteral(""));
  rs.setValue(QStringLiteral("初始点直径"), 0.05);
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  ASSERT_TRUE(rs.open(c, QStringLiteral("Mdots")));
  EXPECT_EQ(rs.text(QStringLiteral("模具编号")), QStringLiteral("A'1\";--"));
  EXPECT_EQ(rs.date(3), QDateTime(QDate(2010, 3, 5), QTime(0, 0)));
  EXPECT_EQ(rs.value(QStringLiteral("网区总长")).toDouble(), 20.0);
  EXPECT_TRUE(rs.value(QStringLiteral("网区总宽")).isNull());
  EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("初始点直径")).toDouble(), 0.05);

  // A text that is no number cannot go into a number field.
  rs.addNew();
  // A text that does not parse as a number makes update fail and sets lastError.
  rs.setValue(QStringLiteral("网区总长"), QStringLiteral("abc"));
  EXPECT_FALSE(rs.update());
  EXPECT_FALSE(rs.lastError().isEmpty());
}

// Year, month and day are read from either form and a trailing time is ignored; fewer than three
// parts or an impossible day give no value.
TEST(DateFromText, WrittenAndDashedFormsNameTheSameDay) {
  struct Case { const char* text; QDate day; };
  const Case cases[] = {
      {"2010年3月5日", QDate(2010, 3, 5)},
      {"2010-3-5", QDate(2010, 3, 5)},
      {"2010年12月25日14时5分", QDate(2010, 12, 25)},
      {"2010-03-05", QDate(2010, 3, 5)},
      {"", QDate()},
      {"2010-3", QDate()},       // two parts: not a date
      {"2010年3月", QDate()},    // two parts after the year
      {"2010-13-40", QDate()},   // no such day
  };
  for (const Case& c : cases) {
    const std::optional<QDate> day = dateFromText(QString::fromUtf8(c.text));
    if (c.day.isValid()) {
      ASSERT_TRUE(day) << c.text;
      EXPECT_EQ(*day, c.day) << c.text;
    } else {
      EXPECT_FALSE(day) << c.text;
    }
  }
}
