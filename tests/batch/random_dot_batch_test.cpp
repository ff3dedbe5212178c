// parvel-batch's random-dot commands, run as a designer's script would, the
// drawings read back with ezdxf.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "common/batch_process.h"
#include "records/database_fixture.h"

namespace {

using Result = parvel::testing::BatchRun;

// Uses runBatch's default timeout, unlike the luminance tests.
Result batch(const QStringList& args) { return parvel::testing::runBatch(args); }

// Runs the Python reader on the drawing and parses its standard output as one JSON object. A
// failed run is recorded by the EXPECTs, but whatever parsed is still returned, which is an empty
// object when the output is not valid JSON.
QJsonObject readDxf(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_DXF_SCRIPT), path});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

class RandomDotBatch : public parvel::testing::BatchTest {};

TEST_F(RandomDotBatch, GridTestDrawsTheOutlineAndEightyOneDots) {
  const QString out = file("grid.dxf");
  // --start is the grid's lower-left corner, and the dot centres sit half a unit in from it at a
  // one-unit pitch.
  const Result r = batch({"grid-test", "--start", "100,50", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty());  // no question or message
  const QJsonObject dxf = readDxf(out);
  EXPECT_EQ(dxf["errors"].toInt(), 0);
  const QJsonArray circles = dxf["circles"].toArray();
  ASSERT_EQ(circles.size(), 81);
  struct Centre { int index; double x, y; };
  // Dots are listed nine per column, so index = 9*column + row: index 9 is column 1, row 0 at
  // 101.5,50.5, and index 80 is column 8, row 8 at 108.5,58.5.
  for (const Centre& c : {Centre{0, 100.5, 50.5}, Centre{9, 101.5, 50.5}, Centre{80, 108.5, 58.5}}) {
    const QJsonArray circle = circles[c.index].toArray();
    EXPECT_EQ(circle[0].toDouble(), c.x) << "circle " << c.index;
    EXPECT_EQ(circle[1].toDouble(), c.y) << "circle " << c.index;
    // Compared in float because the dot radius is stored in single precision.
    EXPECT_FLOAT_EQ(float(circle[2].toDouble()), 0.4f);  // the single-precision dot radius
  }
  // The single LWPOLYLINE is the outline.
  EXPECT_EQ(dxf["counts"].toObject()["LWPOLYLINE"].toInt(), 1);
}

TEST_F(RandomDotBatch, RandomGroupPrintsDrawsAndRepeatsWithASeed) {
  const QString out = file("group.dxf");
  // A fixed seed makes the output repeatable; 30 dots give one printed line of 60 numbers, x then
  // y for each dot.
  const Result r = batch({"random-group", "--count", "30", "--seed", "8", "--start", "10,20", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1);
  const QStringList numbers = lines[0].split(u' ');
  ASSERT_EQ(numbers.size(), 60);
  EXPECT_EQ(r.err.trimmed(), QStringLiteral("网点创建完毕！: 网点已创建完毕！要显示全部图形吗？"));

  // The circles stand where the printed text puts them, from the corner.
  const QJsonArray circles = readDxf(out)["circles"].toArray();
  ASSERT_EQ(circles.size(), 30);
  for (int i = 0; i < 30; ++i) {
    const QJsonArray c = circles[i].toArray();
    // Printed coordinates are relative to the --start corner, so circle i sits at 10 +
    // numbers[2i], 20 + numbers[2i+1].
    EXPECT_NEAR(c[0].toDouble(), 10 + numbers[2 * i].toDouble(), 1e-9);
    EXPECT_NEAR(c[1].toDouble(), 20 + numbers[2 * i + 1].toDouble(), 1e-9);
    EXPECT_EQ(c[2].toDouble(), 0.4);
  }

  // The same seed without -o prints the same line, and another seed changes it.
  EXPECT_EQ(batch({"random-group", "--count", "30", "--seed", "8"}).out, r.out);
  EXPECT_NE(batch({"random-group", "--count", "30", "--seed", "9"}).out, r.out);
}

TEST_F(RandomDotBatch, TenGroupsStandTenApart) {
  const QString out = file("ten.dxf");
  // Without --start, the first group starts at the origin.
  const Result r = batch({"random-group", "--count", "4", "--groups", "10", "--seed", "1", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts).size(), 10);
  const QJsonObject dxf = readDxf(out);
  EXPECT_EQ(dxf["circles"].toArray().size(), 40);
  const QJsonArray outlines = dxf["polylines"].toArray();
  ASSERT_EQ(outlines.size(), 10);
  for (int g = 0; g < 10; ++g) {
    // Vertex 2 of group g's outline must be (10*g, 0), so group 9 sits at x 90.
    const QJsonArray corner = outlines[g].toObject()["points"].toArray()[2].toArray();
    EXPECT_EQ(corner, (QJsonArray{10.0 * g, 0.0})) << "group " << g;
  }
}

TEST_F(RandomDotBatch, StoredGroupsAreListedAndLoadedByTheLibrary) {
  parvel::testing::DatabaseFolder db;
  const Result made =
      batch({"random-group", "--count", "7", "--groups", "10", "--seed", "3", "--db", db.path});
  ASSERT_EQ(made.status, 0) << made.err.toStdString();
  const QStringList groups = made.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(groups.size(), 10);

  const Result tree = batch({"library", "--db", db.path, "--dump-tree"});
  ASSERT_EQ(tree.status, 0) << tree.err.toStdString();
  const QStringList lines = tree.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 100);
  EXPECT_EQ(lines[0], "Dots-1");
  EXPECT_EQ(lines[6], "Dots-7");
  EXPECT_EQ(lines[7], "  Lay-1=1");
  EXPECT_EQ(lines[16], "  Lay-10=10");
  EXPECT_EQ(lines[17], "Dots-8");

  const Result loaded = batch({"library", "--db", db.path, "--load", "4", "--dump-grid"});
  ASSERT_EQ(loaded.status, 0) << loaded.err.toStdString();
  // --dump-grid prints a header and then one "x,y" line per dot; loading id 4 must give the pairs
  // printed on the fourth line of the create run, groups[3].
  QStringList expected{"X-坐标,Y-坐标"};
  const QStringList numbers = groups[3].split(u' ');
  for (int i = 0; i + 1 < numbers.size(); i += 2) expected << numbers[i] + ',' + numbers[i + 1];
  EXPECT_EQ(loaded.out.split(u'\n', Qt::SkipEmptyParts), expected);

  // Loading an id that is not there is a usage error with exit code 2.
  EXPECT_EQ(batch({"library", "--db", db.path, "--load", "99", "--dump-grid"}).status, 2);
}

TEST_F(RandomDotBatch, DatabaseThatCannotBeOpenedExitsOne) {
  // The folder does not exist, so the database cannot be opened: exit code 1, and neither the
  // drawing nor the database file is created.
  const QString missing = file("no/Parvel.db");
  EXPECT_EQ(batch({"library", "--db", missing, "--dump-tree"}).status, 1);
  const Result r = batch({"random-group", "--count", "5", "--db", missing, "-o", file("g.dxf")});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(QFile::exists(file("g.dxf")));
  EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(RandomDotBatch, BadInvocationsExitTwo) {
  const QString out = file("never.dxf");
  // Malformed cases: no --count, a non-numeric count, --groups 3, a one-number --start, an unknown
  // option, grid-test with no arguments, library without --db, and a non-numeric --load.
  for (const QStringList& args : {QStringList{"random-group", "-o", out},
                                  QStringList{"random-group", "--count", "x", "-o", out},
                                  QStringList{"random-group", "--count", "5", "--groups", "3", "-o", out},
                                  QStringList{"random-group", "--count", "5", "--start", "1", "-o", out},
                                  QStringList{"random-group", "--count", "5", "--bogus", "-o", out},
                                  QStringList{"grid-test"},
                                  QStringList{"library", "--dump-tree"},
                                  QStringList{"library", "--db", out, "--load", "x"}}) {
    const Result r = batch(args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    // Every usage error is prefixed with the program name.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("parvel-batch: "))) << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
