/*
 * Drives RecordsGrid through two helpers: fill builds a header row and one row per record, then
 * applies the grid's creation rules, and column reads one column below the header. Table-driven
 * cases type into a cell with moveCursor and finishEdit, then check the derived columns. Other
 * tests add, insert, delete, copy and paste records and check numbering, defaults, cursor moves
 * and colours. The last two tests use a database folder, where LoadTableIntoGrid reads Mdots and
 * saveRecords writes it back in grid order.
 */
#include "records/records_grid.h"

#include <gtest/gtest.h>

#include "common/scripted_interaction.h"
#include "records/database_fixture.h"
#include "gui/qt_printers.h"

using namespace parvel;
using namespace parvel::records;
using parvel::testing::DatabaseFolder;

namespace {

// The 28 titles match the Mdots fields after field 0, so grid column c is field c + 1; the column
// numbers in the cases below index this list.
const QStringList kHeader{"模具编号", "产品名称", "制作日期", "网区总长", "网区总宽", "导光板厚",
                          "灯个数", "灯间距", "灯至边距", "灯扩散角", "灯距视区", "暗区长度",
                          "布点类型", "初始点直径", "初始X间距", "初始Y间距", "灯间点直径",
                          "两边点直径", "最终点直径", "最终X间距", "最终Y间距", "LengthwiseSlope",
                          "BetweenLampsSlope", "EdgeSlope", "InitialAreaRatio", "FinalAreaRatio",
                          "BetweenLampsAreaRatio", "EdgeAreaRatio"};

// A grid of the header and one record per map of column -> text.
void fill(RecordsGrid& g, const std::vector<std::map<int, QString>>& records) {
  GridModel& grid = g.grid();
  // Row 0 is the header, so n records need n + 1 rows; an empty list leaves the header alone.
  grid.resetTo(int(records.size()) + 1, int(kHeader.size()));
  for (int c = 0; c < kHeader.size(); ++c) grid.setText(0, c, kHeader[c]);
  for (size_t r = 0; r < records.size(); ++r)
    for (const auto& [c, text] : records[r]) grid.setText(int(r) + 1, c, text);
  g.applyCreationRules();
}

QStringList column(const RecordsGrid& g, int c) {
  QStringList out;
  // Starting at 1 skips the header, so a grid with no records gives an empty list.
  for (int r = 1; r <= g.lastRow(); ++r) out << g.grid().text(r, c);
  return out;
}

}  // namespace

TEST(RecomputeDerivedValues, DerivesFromTheEditedRecord) {
  struct Case {
    const char* what;
    std::map<int, QString> record;
    int editColumn;
    QString typed;
    std::map<int, QString> expected;  // column -> text after the edit
  };
  // The expected numbers fit a simple reading of the data. In the first case, 25.00 is half the
  // width left after the gaps between lamps: (200 − 3 × 50) / 2. The fifth case's 15.00 is (50 − 1
  // × 20) / 2. The third case's 8.92 is half the pitch over tan(60 / 2 + 10 degrees), 10 / 0.839 =
  // 11.92, less the 3 in column 10.
  const Case cases[] = {
      {"lamp to edge from the width, lamps and pitch",
       {{4, "200"}, {6, "4"}, {7, "50"}, {8, "0"}}, 3, "300", {{8, "25.00"}}},
      {"zero typed into the lamp to edge changes nothing",
       {{4, "200"}, {6, "4"}, {7, "50"}, {8, "5"}}, 8, "0", {{8, "0"}, {21, ""}}},
      {"dark zone from half the spread plus ten degrees",
       {{7, "20"}, {9, "60"}, {10, "3"}, {11, "0"}}, 5, "1", {{11, "8.92"}}},
      {"random layout ratios are percentages",
       {{12, "乱数布点"}, {14, "1"}}, 13, "30", {{24, "0.3000"}}},
      {"ratios of dot area against the gap, slopes across the plate",
       {{3, "100"}, {4, "50"}, {6, "2"}, {7, "20"}, {13, "0.5"}, {14, "1"}, {15, "1"},
        {16, "0.6"}, {17, "0.55"}, {19, "1"}, {20, "1"}},
       18, "0.8",
       {{8, "15.00"}, {24, "0.2443"}, {25, "1.0107"}, {26, "0.3942"}, {27, "0.3116"},
        {21, "0.0077"}, {22, "0.0150"}, {23, "0.0045"}}},
      {"a zero divisor is marked, not shown as a number",
       {{13, "0.5"}}, 13, "0.5", {{21, kNotANumberText}, {25, kNotANumberText}, {24, "-1.0000"}}},
      {"names, dates and derived columns never recompute",
       {{4, "200"}, {6, "4"}, {7, "50"}}, 2, "2010年1月1日", {{8, ""}}},
      {"a derived column never recomputes", {{4, "200"}, {6, "4"}, {7, "50"}}, 21, "1", {{8, ""}}},
  };
  // Each case starts from a fresh grid with its one record in row 1. The edit is made the way a
  // designer leaves a cell, by placing the cursor and finishing with the typed text. Only the
  // columns listed in expected are checked.
  for (const Case& c : cases) {
    RecordsGrid g;
    fill(g, {c.record});
    g.moveCursor(1, c.editColumn);
    g.finishEdit(c.typed);
    for (const auto& [col, text] : c.expected)
      EXPECT_EQ(g.grid().text(1, col), text) << c.what << ", column " << col;
  }
}

TEST(RecomputeDerivedValues, MovesOnAndGivesTheLastRecordItsDefaults) {
  RecordsGrid g;
  fill(g, {{{4, "200"}}, {{1, "TV"}}});
  // Finishing the edit in column 11 moves the cursor on to column 12, the layout column, which is
  // a list of three layout types. Row 2, the last record, holds only a product name, yet it is
  // expected to gain 60 in column 9 and the first layout type.
  g.moveCursor(1, 12 - 1);
  g.finishEdit(QStringLiteral("1"));
  EXPECT_EQ(g.grid().cursorColumn(), 12);
  EXPECT_EQ(g.listItems(), (QStringList{"交叉布点", "直排布点", "乱数布点"}));
  EXPECT_EQ(g.grid().columnKind(12), ColumnKind::List);
  EXPECT_EQ(g.grid().text(2, 9), "60");
  EXPECT_EQ(g.grid().text(2, 12), "交叉布点");
  EXPECT_EQ(g.grid().background(1, 5), g.grid().headerBackground());
  EXPECT_FALSE(g.grid().background(2, 5).isValid());
  EXPECT_EQ(g.grid().foreground(1, 3), RecordsGrid::kInputTextColour);
  EXPECT_FALSE(g.grid().foreground(1, 21).isValid());
}

TEST(FillNewRecordDefaults, NumbersDatesAndDefaultsOfNewRecords) {
  struct Case {
    const char* what;
    QStringList numbers;  // column 0 of the records
    bool insert;          // insert at the cursor, or add at the end
    int cursor;
    QStringList expected;
  };
  // The expected numbers fit this reading. An add rewrites the last character of the number above
  // as that digit plus one, so K19 becomes K1 + 10 = K110. An insert takes the digit midway
  // between its neighbours, so M-05 and M-07 give M-06. With nothing above, it takes one less than
  // the record below, so A000 gives A00-1.
  const Case cases[] = {
      {"add after K19", {"K18", "K19"}, false, 1, {"K18", "K19", "K110"}},
      {"add after A009", {"A009"}, false, 1, {"A009", "A0010"}},
      {"insert within a run of M-05", {"M-05", "M-05"}, true, 2, {"M-05", "M-05", "M-05"}},
      {"insert between M-05 and M-07", {"M-05", "M-07"}, true, 2, {"M-05", "M-06", "M-07"}},
      {"insert before A000", {"A000"}, true, 1, {"A00-1", "A000"}},
      {"a last character that is no digit counts as 0", {"KX"}, false, 1, {"KX", "K1"}},
  };
  for (const Case& c : cases) {
    RecordsGrid g;
    std::vector<std::map<int, QString>> records;
    // Every record carries a date and 45 in column 9. The checks then show the new record
    // repeating that date but taking the default 60, not a copied 45.
    for (const QString& n : c.numbers) records.push_back({{0, n}, {2, "2010年3月5日"}, {9, "45"}});
    fill(g, records);
    g.moveCursor(c.cursor, 3);
    c.insert ? g.insertRecord() : g.addRecord();
    EXPECT_EQ(column(g, 0), c.expected) << c.what;
    // An insert puts the new record on the cursor row and pushes the old one down; an add puts it
    // after the last record.
    const int added = c.insert ? c.cursor : g.lastRow();
    EXPECT_EQ(g.grid().text(added, 2), "2010年3月5日") << c.what;
    EXPECT_EQ(g.grid().text(added, 9), "60") << c.what;
    EXPECT_EQ(g.grid().text(added, 12), "交叉布点") << c.what;
    EXPECT_EQ(g.grid().alignment(added, 1), Qt::AlignLeft | Qt::AlignVCenter) << c.what;
    EXPECT_EQ(g.grid().foreground(added, 3), RecordsGrid::kInputTextColour) << c.what;
  }
  // The neighbouring records are unchanged by an add.
  RecordsGrid g;
  fill(g, {{{0, "K19"}, {9, "45"}}});
  g.addRecord();
  EXPECT_EQ(g.grid().text(1, 9), "45");

  // The first record of an empty table is made today, numbered by the designer.
  RecordsGrid empty;
  fill(empty, {});
  // today is swappable, so the date given to a table's first record is fixed for the check.
  empty.today = [] { return QDate(2026, 12, 13); };
  // The cursor is on the header row of an empty table, yet the insert puts record 1 below the
  // header.
  empty.moveCursor(0, 0);
  empty.insertRecord();
  EXPECT_EQ(empty.lastRow(), 1);
  EXPECT_EQ(empty.grid().text(1, 0), "");
  EXPECT_EQ(empty.grid().text(1, 2), "2026年12月13日");
  EXPECT_EQ(empty.grid().text(0, 0), "模具编号");
}

TEST(RecordsGridCommands, DeleteCopyAndPaste) {
  RecordsGrid g;
  fill(g, {{{0, "A"}}, {{0, "B"}}, {{0, "C"}}, {{0, "D"}}, {{0, "E"}}});
  // Three rows pasted on the second-last row overwrite the last two.
  g.setSelection(1, 3);
  g.copyRecords();
  // Clearing the selection makes the paste start at the cursor row; the copied rows stay held.
  g.setSelection(-1, -1);
  g.moveCursor(4, 0);
  // Only rows 4 and 5 lie below the cursor, so A and B land there, C is dropped and no row is
  // added.
  g.pasteRecords();
  EXPECT_EQ(column(g, 0), (QStringList{"A", "B", "C", "A", "B"}));
  // Overlapping rows paste what was copied, not rows pasted a moment ago.
  g.moveCursor(2, 0);
  // Rows 2 to 4 take the copied A, B, C, so A, B, C, A, B becomes A, A, B, C, B.
  g.pasteRecords();
  EXPECT_EQ(column(g, 0), (QStringList{"A", "A", "B", "C", "B"}));

  g.moveCursor(5, 0);
  // Deleting the last record moves the cursor up to the new last row, 4. Deleting row 2 leaves the
  // cursor on row 2, which now holds the record from below.
  g.deleteRecord();
  EXPECT_EQ(g.grid().cursorRow(), 4);
  g.moveCursor(2, 0);
  g.deleteRecord();
  EXPECT_EQ(g.grid().cursorRow(), 2);
  EXPECT_EQ(column(g, 0), (QStringList{"A", "B", "C"}));
  // The header row is never deleted or pasted over.
  g.moveCursor(0, 0);
  g.deleteRecord();
  g.pasteRecords();
  EXPECT_EQ(g.grid().text(0, 0), "模具编号");
  EXPECT_EQ(g.lastRow(), 3);
}

TEST(RecordsGridCommands, CopiedRowsOutliveTheirWindow) {
  {
    RecordsGrid first;
    fill(first, {{{0, "X1"}, {3, "10"}}, {{0, "X2"}}});
    first.moveCursor(1, 0);
    // With no selection, the copy takes only the cursor row, X1 with its 10. The block ends
    // first's life before second pastes over Y2.
    first.copyRecords();
  }
  RecordsGrid second;
  fill(second, {{{0, "Y1"}}, {{0, "Y2"}}});
  second.moveCursor(2, 0);
  second.pasteRecords();
  EXPECT_EQ(column(second, 0), (QStringList{"Y1", "X1"}));
  EXPECT_EQ(second.grid().text(2, 3), "10");
}

TEST(LoadTableIntoGrid, ShowsEveryRecordAsTheGridWritesIt) {
  DatabaseFolder folder;
  {
    Connection c;
    ASSERT_TRUE(c.open(folder.path, {}));
    // The rows go in by SQL, not through the grid. This lets the load see dates with and without a
    // time, the 1899-12-30 date, NULL and empty layouts, a NULL count and a very small double.
    ASSERT_TRUE(c.execute(QStringLiteral(
        "INSERT INTO Mdots (模具编号, 产品名称, 制作日期, 网区总长, 灯个数, 布点类型) VALUES "
        "('K1', '电视背光模组', '2010-03-05 00:00:00', 20.5, 2, '交叉布点'),"
        "('K2', 'P', '2010-03-05 14:05:00', 0.1, NULL, ''),"
        "('K3', 'P', '1899-12-30 00:00:00', 1e-7, 3, NULL)")));
  }
  ScriptedInteraction ui;
  DesignDatabase db{folder.path, {}};
  RecordsGrid g;
  g.LoadTableIntoGrid(db, QStringLiteral("Mdots"), ui);
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(g.grid().rowCount(), 4);
  ASSERT_EQ(g.grid().columnCount(), 28);
  EXPECT_EQ(g.grid().text(0, 0), "模具编号");
  EXPECT_EQ(g.grid().text(0, 27), "EdgeAreaRatio");
  // Midnight dates show no time, and other dates add hours and minutes. The 1899-12-30 date shows
  // as empty. 1e-7 shows as 1e-07, and a NULL count shows as an empty cell.
  EXPECT_EQ(column(g, 2), (QStringList{"2010年3月5日", "2010年3月5日14时5分", ""}));
  EXPECT_EQ(column(g, 3), (QStringList{"20.5", "0.1", "1e-07"}));
  EXPECT_EQ(column(g, 6), (QStringList{"2", "", "3"}));
  EXPECT_EQ(g.grid().columnKind(2), ColumnKind::Date);
  EXPECT_EQ(g.grid().columnKind(3), ColumnKind::Number);
  EXPECT_EQ(g.grid().columnKind(12), ColumnKind::Text);
  EXPECT_EQ(g.grid().columnWidth(2), 67);
  EXPECT_EQ(g.grid().columnWidth(1), 79);  // 12 bytes of 电视背光模组 × 6.6
  EXPECT_EQ(g.grid().cursorRow(), 3);
  EXPECT_EQ(g.grid().cursorColumn(), 0);
  EXPECT_EQ(g.grid().alignment(2, 5), Qt::AlignCenter);
  EXPECT_EQ(g.grid().background(3, 4), g.grid().headerBackground());

  // A missing database: its message, and a grid without records.
  db.path = folder.dir.filePath(QStringLiteral("gone.db"));
  RecordsGrid none;
  none.LoadTableIntoGrid(db, QStringLiteral("Mdots"), ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "数据库连接错误！");
  EXPECT_EQ(none.lastRow(), 0);
}

TEST(RecordsGridCommands, SaveWritesTheGridBackInItsOrder) {
  DatabaseFolder folder;
  ScriptedInteraction ui;
  DesignDatabase db{folder.path, {}};
  RecordsGrid g;
  g.LoadTableIntoGrid(db, QStringLiteral("Mdots"), ui);
  g.moveCursor(0, 0);
  g.insertRecord();
  g.grid().setText(1, 0, QStringLiteral("K19"));
  g.addRecord();
  g.moveCursor(2, 4);
  // The reload must keep the typed 16 and the default 60 that the add gave column 9.
  g.finishEdit(QStringLiteral("16"));
  ASSERT_TRUE(g.saveRecords(db, ui));
  EXPECT_TRUE(g.listItems().isEmpty());

  RecordsGrid again;
  again.LoadTableIntoGrid(db, QStringLiteral("Mdots"), ui);
  EXPECT_EQ(column(again, 0), (QStringList{"K19", "K110"}));
  EXPECT_EQ(again.grid().text(2, 4), "16");
  EXPECT_EQ(again.grid().text(2, 9), "60");
}
