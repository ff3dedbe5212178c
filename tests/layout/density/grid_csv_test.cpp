/*
 * Tests for the grid CSV import and export. ExportGridCsv and ImportGridCsv go through a scripted
 * file dialog, while writeGridCsvFile writes to a given path directly. Export writes
 * comma-separated rows, each ending in CRLF, with Chinese text encoded as GBK. Import reads GBK,
 * UTF-8 with or without a BOM, and any line-break style, and the first line sets the column count.
 * Files that are cancelled, empty, unreadable or not a table leave the grid as it was, and every
 * failure message names the file.
 */
#include "common/grid/grid_csv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <sys/mount.h>
#include <sys/stat.h>

#include "common/scripted_interaction.h"
#include "common/grid_test_util.h"
#include "common/grid/csv_codec.h"
#include "layout/density/zone_table.h"

using namespace parvel;
using parvel::testing::fillRows;
using parvel::testing::readBytes;
using parvel::testing::rowsOf;
using parvel::testing::writeBytes;

namespace {

// Rows joined with ';', the form fillRows takes and rowsOf returns; on export each ';' becomes
// ','.
const QStringList kDefaultLaserTable = {";0;3;20",   "16;10;;18", "12.00;8;;",
                                        "8.00;10;;", "4.00;8;;",  "0;10;;"};

class GridCsv : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }

  // Imports the bytes through the dialog, as the designer would.
  CsvOutcome importBytes(GridModel& grid, const QByteArray& bytes) {
    // The input file always has the same name, so tests can check that messages contain it.
    writeBytes(path("in.csv"), bytes);
    // The scripted open dialog returns the queued path on its next request.
    ui.openAnswers.push_back(path("in.csv"));
    return ImportGridCsv(grid, ui);
  }

  QTemporaryDir dir_;
  ScriptedInteraction ui;
};

TEST_F(GridCsv, ExportWritesEveryRowWithCrLf) {
  GridModel grid;
  fillRows(grid, kDefaultLaserTable);
  ui.saveAnswers.push_back(path("t.CSV"));
  EXPECT_EQ(ExportGridCsv(grid, ui), CsvOutcome::Done);
  const QByteArray bytes = readBytes(path("t.CSV"));
  // An empty first cell gives a leading comma, and empty trailing cells are still written, so
  // every line has three commas.
  EXPECT_EQ(bytes, QByteArray(",0,3,20\r\n16,10,,18\r\n12.00,8,,\r\n8.00,10,,\r\n4.00,8,,\r\n0,10,,\r\n"));
  const QList<QByteArray> lines = bytes.split('\n');
  // Splitting after a final line break leaves one empty piece at the end, so six lines give seven
  // pieces.
  EXPECT_EQ(lines.size(), 7);  // six lines and nothing after the last break
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i].count(','), 3) << i;
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  // The dialog offers a *.CSV filter and adds CSV when the user types no suffix.
  EXPECT_TRUE(ui.fileRequests[0].filter.contains("*.CSV"));
  EXPECT_EQ(ui.fileRequests[0].defaultSuffix, "CSV");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GridCsv, RoundTripRestoresTheTable) {
  GridModel grid;
  fillRows(grid, kDefaultLaserTable);
  // A null error pointer means the caller wants only the true/false result.
  ASSERT_TRUE(writeGridCsvFile(grid, path("t.CSV"), nullptr));
  // The target starts at 3 by 7, so the check shows that import resizes it to the file's 6 by 4.
  GridModel back(3, 7);
  ui.openAnswers.push_back(path("t.CSV"));
  EXPECT_EQ(ImportGridCsv(back, ui), CsvOutcome::Done);
  EXPECT_EQ(back.rowCount(), 6);
  EXPECT_EQ(back.columnCount(), 4);
  EXPECT_EQ(rowsOf(back), kDefaultLaserTable);
}

TEST_F(GridCsv, ChineseTextIsWrittenAsGbkBytes) {
  GridModel grid;
  fillRows(grid, {"网点;直径", "1;2"});
  ASSERT_TRUE(writeGridCsvFile(grid, path("gbk.CSV"), nullptr));
  // 网 CD F8, 点 B5 E3, 直 D6 B1, 径 BE B6 in GBK.
  EXPECT_EQ(readBytes(path("gbk.CSV")), QByteArray("\xCD\xF8\xB5\xE3,\xD6\xB1\xBE\xB6\r\n1,2\r\n"));
  // The codec's own encoder must give the same bytes as the iconv GB18030 encoder.
  EXPECT_EQ(encodeGb18030WithIconv("网点,直径"), encodeCsvText("网点,直径"));
}

TEST_F(GridCsv, ReadsGbkAndUtf8Files) {
  GridModel grid;
  // GBK bytes, then plain UTF-8, then UTF-8 with a BOM; the BOM must not end up in the first cell.
  EXPECT_EQ(importBytes(grid, "\xCD\xF8\xB5\xE3,1\r\n"), CsvOutcome::Done);
  EXPECT_EQ(rowsOf(grid), QStringList{"网点;1"});
  EXPECT_EQ(importBytes(grid, "直径,2\r\n宽度,3\r\n"), CsvOutcome::Done);
  EXPECT_EQ(rowsOf(grid), (QStringList{"直径;2", "宽度;3"}));
  EXPECT_EQ(importBytes(grid, "\xEF\xBB\xBF直径,2\r\n"), CsvOutcome::Done);
  EXPECT_EQ(rowsOf(grid), QStringList{"直径;2"});
  EXPECT_EQ(decodeGb18030WithIconv("\xCD\xF8\xB5\xE3"), QString("网点"));
}

// Each file's rows after an import; all start from a grid holding other data.
struct ReadCase {
  const char* name;
  QByteArray bytes;
  QStringList rows;
};

class GridCsvRead : public GridCsv, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(GridCsvRead, Rows) {
  GridModel grid;
  // Five columns of "x" show that import replaces both the size and the content of the grid.
  fillRows(grid, {"x;x;x;x;x", "x;x;x;x;x"});
  EXPECT_EQ(importBytes(grid, GetParam().bytes), CsvOutcome::Done);
  EXPECT_EQ(rowsOf(grid), GetParam().rows);
}

// Cases: a trailing comma on the first line adds no column, so "a,b," sets two columns and "1,2,3"
// is cut to two. An empty line inside the file becomes an empty row, but a final break adds none.
const ReadCase kReadCases[] = {
    {"LastLineWithoutBreak", ",0,3,20\r\n16,10,,18", {";0;3;20", "16;10;;18"}},
    {"BareLineFeeds", ",0,3,20\n16,10,,18\n", {";0;3;20", "16;10;;18"}},
    {"SurplusFieldsDropped", "a,b,c\r\n1,2,3,4,5\r\n", {"a;b;c", "1;2;3"}},
    {"MissingFieldsLeftEmpty", "a,b,c\r\n1\r\n,2\r\n", {"a;b;c", "1;;", ";2;"}},
    {"TrailingCommaAddsNoField", "a,b,\r\n1,2,3\r\n", {"a;b", "1;2"}},
    {"EmptyFieldBetweenCommas", "a,,c\r\n", {"a;;c"}},
    {"EmptyLineInsideIsAnEmptyRow", "a,b\r\n\r\n1,2\r\n", {"a;b", ";", "1;2"}},
    {"BareCarriageReturns", ",0,3\r16,10,\r0,8,9\r", {";0;3", "16;10;", "0;8;9"}},
};

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(GridCsv, GridCsvRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridCsv, CommaInsideACellComesBackAsTwoCells) {
  GridModel grid;
  // Cells are not quoted on export, so "1,5" splits on import into two cells and the grid widens
  // to three columns, padding "b;2".
  fillRows(grid, {"a;1,5", "b;2"});
  ASSERT_TRUE(writeGridCsvFile(grid, path("c.CSV"), nullptr));
  GridModel back;
  ui.openAnswers.push_back(path("c.CSV"));
  ASSERT_EQ(ImportGridCsv(back, ui), CsvOutcome::Done);
  EXPECT_EQ(rowsOf(back), (QStringList{"a;1;5", "b;2;"}));
}

TEST_F(GridCsv, ImportResetsFormatsAndColumnKinds) {
  // Header shading, a Number column kind and a red cell are set up so the test can check that
  // import clears every format and resets every column to Text.
  ZoneTable grid(kZoneTableRows, kZoneTableColumns);
  shadeZoneTableHeaders(grid);
  grid.setColumnKind(2, ColumnKind::Number);
  grid.setBackground(3, 3, Qt::red);
  ASSERT_EQ(importBytes(grid, "a,b,c,d\r\n1,2,3,4\r\n"), CsvOutcome::Done);
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.columnCount(); ++c) {
      EXPECT_FALSE(grid.background(r, c).isValid()) << r << "," << c;
      EXPECT_EQ(grid.alignment(r, c), Qt::Alignment()) << r << "," << c;
    }
  }
  for (int c = 0; c < grid.columnCount(); ++c) EXPECT_EQ(grid.columnKind(c), ColumnKind::Text);
}

TEST_F(GridCsv, CancelledOrNamelessDialogChangesNothing) {
  GridModel grid;
  fillRows(grid, {"keep;1"});
  // A cancelled dialog and an empty file name both count as Cancelled and show no message.
  ui.openAnswers.push_back(std::nullopt);
  EXPECT_EQ(ImportGridCsv(grid, ui), CsvOutcome::Cancelled);
  ui.openAnswers.push_back(QString());
  EXPECT_EQ(ImportGridCsv(grid, ui), CsvOutcome::Cancelled);
  ui.saveAnswers.push_back(QString());
  EXPECT_EQ(ExportGridCsv(grid, ui), CsvOutcome::Cancelled);
  EXPECT_EQ(rowsOf(grid), QStringList{"keep;1"});
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GridCsv, EmptyFileImportsNothingAndSaysSo) {
  GridModel grid;
  fillRows(grid, {"keep;1"});
  // An empty file and a file holding only a line break are both Empty; each gives a warning that
  // names the file.
  EXPECT_EQ(importBytes(grid, ""), CsvOutcome::Empty);
  EXPECT_EQ(importBytes(grid, "\r\n"), CsvOutcome::Empty);
  EXPECT_EQ(rowsOf(grid), QStringList{"keep;1"});
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(ui.messages[0].text.contains(path("in.csv")));
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
}

TEST_F(GridCsv, UnwritableAndUnreadableFilesAreReportedByName) {
  GridModel grid;
  fillRows(grid, {"keep;1"});
  // A missing directory makes the write fail, and the error message names the chosen path.
  const QString badSave = path("no/such/dir/t.CSV");
  ui.saveAnswers.push_back(badSave);
  EXPECT_EQ(ExportGridCsv(grid, ui), CsvOutcome::Failed);
  const QString badOpen = path("missing.CSV");
  ui.openAnswers.push_back(badOpen);
  EXPECT_EQ(ImportGridCsv(grid, ui), CsvOutcome::Failed);
  EXPECT_EQ(rowsOf(grid), QStringList{"keep;1"});
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(ui.messages[0].text.contains(badSave));
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
  EXPECT_TRUE(ui.messages[1].text.contains(badOpen));
  EXPECT_EQ(ui.messages[1].icon, MessageIcon::Error);
}

TEST_F(GridCsv, ExportReplacesEarlierContent) {
  // The old content is longer than the new, so the exact comparison shows the file is replaced,
  // not overwritten in place.
  writeBytes(path("t.CSV"), QByteArray(1000, 'x'));
  GridModel grid;
  fillRows(grid, {"a;b"});
  ASSERT_TRUE(writeGridCsvFile(grid, path("t.CSV"), nullptr));
  EXPECT_EQ(readBytes(path("t.CSV")), QByteArray("a,b\r\n"));
}

}  // namespace

TEST_F(GridCsv, FilesThatAreNoTableAreRefusedByNameAndChangeNothing) {
  QByteArray wide(2'000'000, ',');
  // Even positions become '1' and odd ones stay ',', so the first line holds one million
  // single-digit fields.
  for (qsizetype i = 0; i < wide.size(); i += 2) wide[i] = '1';
  wide += "\r\n1,2\r\n3,4\r\n";
  QByteArray random(4096, 0);
  // A fixed formula, so the same bytes are produced on every run.
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + i / 3) % 256);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"utf16", QByteArray("\xFF\xFE,\x00" "0\x00,\x00" "3\x00\r\x00\n\x00", 14)},
      {"random bytes", random},
      {"marked utf8 but not", "\xEF\xBB\xBF,0,\xFF\xFE\r\n"},
      {"control characters", "a,b\x01\r\n"},
      {"a million columns", wide},
  };
  // Each case gets a fresh grid and cleared messages, so exactly one message per case is checked.
  for (const auto& c : cases) {
    GridModel grid;
    fillRows(grid, {"keep;1"});
    ui.messages.clear();
    EXPECT_EQ(importBytes(grid, c.bytes), CsvOutcome::NotTable) << c.name;
    EXPECT_EQ(rowsOf(grid), QStringList{"keep;1"}) << c.name;
    ASSERT_EQ(ui.messages.size(), 1u) << c.name;
    EXPECT_TRUE(ui.messages[0].text.contains(path("in.csv"))) << c.name;
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning) << c.name;
  }
  // A large but real table still comes in.
  QByteArray tall;
  // 20,000 rows of four fields must still import, so a large row count alone is not refused.
  for (int r = 0; r < 20000; ++r) tall += QByteArray::number(r) + ",0.5,0.25,0.125\r\n";
  GridModel grid;
  EXPECT_EQ(importBytes(grid, tall), CsvOutcome::Done);
  EXPECT_EQ(grid.rowCount(), 20000);
}

TEST_F(GridCsv, AnExtraCheckCanRefuseTheLines) {
  GridModel grid;
  fillRows(grid, {"keep;1"});
  writeBytes(path("in.csv"), "a,b\r\n");
  ui.openAnswers.push_back(path("in.csv"));
  // The extra check receives the parsed lines; returning non-empty text refuses the import with
  // NotTable and puts that text in the message.
  const auto check = [](const QList<QStringList>& lines) {
    return lines.first().first() == "a" ? QStringLiteral("starts with a") : QString();
  };
  EXPECT_EQ(ImportGridCsv(grid, ui, check), CsvOutcome::NotTable);
  EXPECT_EQ(rowsOf(grid), QStringList{"keep;1"});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.contains("starts with a"));
}

TEST_F(GridCsv, ExportLeavesAPipeInTheFilesPlaceAlone) {
  GridModel grid;
  fillRows(grid, kDefaultLaserTable);
  const QString pipe = path("pipe.CSV");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ui.saveAnswers.push_back(pipe);
  EXPECT_EQ(ExportGridCsv(grid, ui), CsvOutcome::Failed);
  EXPECT_FALSE(QFileInfo(pipe).isFile());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.contains(pipe));
}

TEST_F(GridCsv, ExportOnAFullDiskSaysSo) {
  // A tiny file system of its own; needs the right to mount one.
  const QString small = path("small");
  ASSERT_TRUE(QDir().mkpath(small));
  // The test needs the right to mount a file system and is skipped without it.
  if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  GridModel grid;
  QStringList rows;
  // Rows like "1500,0.5,0.25" plus CRLF come to 43,890 bytes over the 3,000 rows, well past the 16
  // KB limit.
  for (int r = 0; r < 3000; ++r) rows << QStringLiteral("%1;0.5;0.25").arg(r);
  fillRows(grid, rows);
  QString error;
  const bool written = writeGridCsvFile(grid, small + "/t.CSV", &error);
  ::umount(QFile::encodeName(small).constData());
  EXPECT_FALSE(written);
  EXPECT_EQ(error, QStringLiteral("磁盘已满"));
}
