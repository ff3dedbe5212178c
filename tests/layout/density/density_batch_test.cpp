// The laser and smart windows run by parvel-batch, as a designer's script would.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// status holds the exit code of a normal exit, or -1 when the process crashed.
struct BatchRun {
  int status = -1;
  QStringList out;
  QString err;
};

// Runs the batch program whose path the build supplies and waits up to 60 seconds; a timeout fails
// the check but lets the test go on.
BatchRun runBatch(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(PARVEL_BATCH), args);
  EXPECT_TRUE(p.waitForFinished(60000)) << args.join(' ').toStdString();
  BatchRun r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  // SkipEmptyParts drops the empty piece after the final newline, so out.size() counts printed
  // lines only.
  r.out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// Each test gets a fresh temporary directory, removed with the fixture, for its CSV inputs and DXF
// or PNG outputs.
class DensityBatch : public ::testing::Test {
 protected:
  QString csv(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
  }
  QString file(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST_F(DensityBatch, DumpTableShowsTheBuiltTable) {
  // With 分布3 at 1 the built table has four rows, and the header row starts with an empty corner
  // cell.
  const BatchRun r = runBatch({"laser", "--set", "编辑框_分布3=1", "--dump-table"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, (QStringList{",0,3,20", "16,11,,18", "8.00,8,,", "0,11,,"}));
}

TEST_F(DensityBatch, ImportAfterTheSetsRefillsFieldsAndPrintsInUtf8) {
  // The header cell is bytes that are not UTF-8 text, and lines end in CRLF; the closing dump
  // expects the table printed in UTF-8 with 网点 in that cell.
  const QString path = csv("four.csv", "\xCD\xF8\xB5\xE3,0,3,20\r\n16,10,,18\r\n8.00,8,,\r\n0,10,,");
  const BatchRun r = runBatch({"laser", "--set", "编辑框_分布3=3", "--import-table", path,
                               "--dump-fields", "--dump-table"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // The import comes after the --set, so the field is refilled from the four-row table and 分布3
  // reads 1, not the 3 that was set.
  EXPECT_TRUE(r.out.contains("编辑框_分布3=1"));
  EXPECT_TRUE(r.out.contains("编辑框_分布4= 0"));
  // The table group's caption follows the coverage range and is dumped by name.
  EXPECT_EQ(r.out.filter(QRegularExpression("^分组框_")),
            QStringList{"分组框_网点密度=网点密度设置：当前最大104.4，最小0.6"});
  // The table dump comes last because --dump-table follows --dump-fields, so the last four lines
  // are the table.
  EXPECT_EQ(r.out.mid(r.out.size() - 4),
            (QStringList{"网点,0,3,20", "16,10,,18", "8.00,8,,", "0,10,,"}));
}

TEST_F(DensityBatch, LaserRandomRunStopsOnZeroWidthAndShowsWhatItDerived) {
  // From this table the run derives width_y=0 and stops with status 3 before any DXF is written.
  const QString path = csv("t.csv", ",0,3,20\r\n0.2,10,,18\r\n0.1,8,,\r\n0,10,,\r\n");
  const QString out = file("laser.dxf");
  const BatchRun r = runBatch({"laser", "--set", "单选框_随机=1", "--import-table", path, "--start",
                               "10,20", "--dump-params", "-o", out});
  ASSERT_EQ(r.status, 3) << r.err.toStdString();
  // Eleven numbered parameter lines come first, then nine named values the run derived.
  ASSERT_EQ(r.out.size(), 11 + 9);
  // The value printed is 0.05 as the nearest float widened to double, so parameter 1 passed
  // through single precision.
  EXPECT_EQ(r.out[0], "1=0.05000000074505806");
  EXPECT_EQ(r.out[6], "7=1");
  EXPECT_EQ(r.out.mid(11), (QStringList{"near_coverage=0.08", "far_coverage=0.18", "transition=1",
                                        "coefficient1=1.2", "coefficient2=2", "coefficient3=1",
                                        "dot_radius=0.025", "length_x=20.088", "width_y=0"}));
  EXPECT_TRUE(r.err.contains("读取表格之后")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(DensityBatch, SmartRunHandsOnStartPitchesRadiiAndZoneAndDrawsTheField) {
  const QString out = file("smart.dxf");
  const BatchRun r = runBatch({"smart", "--set", "编辑框_区域1=40", "--start", "10,20", "--dump-params",
                               "-o", out});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  ASSERT_EQ(r.out.size(), 11 + 11);
  // start_y=12 is the given 20 minus half the width of 16, so --start names the middle of the
  // light-entry edge.
  EXPECT_EQ(r.out.mid(11), (QStringList{"start_x=10", "start_y=12", "start_z=0", "pitch_x1=0.18",
                                        "pitch_x2=0.13", "pitch_y1=0.22", "pitch_y2=0.15",
                                        "initial_radius=0.025", "final_radius=0.065", "length=40",
                                        "width=16"}));
  EXPECT_TRUE(r.err.contains("网点数=")) << r.err.toStdString();
  EXPECT_TRUE(QFile::exists(out));
}

// Without --start the start point is the origin, which the run refuses with status 3 and no file.
TEST_F(DensityBatch, StartAtTheOriginStopsWithALineAndNoFile) {
  const QString out = file("origin.dxf");
  const BatchRun r = runBatch({"smart", "-o", out});
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(r.err.contains("起始点为原点")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(DensityBatch, LaserRunDrawsTheFieldAndShowsItsTargetAndCoverage) {
  const QString out = file("laser.dxf"), map = file("coverage.png");
  // --dump-target 5 samples the target every 5 units over the 20 x 16 zone: x at 0, 5, 10, 15, 20
  // and y at 0, 5, 10, 15, giving 5 * 4 = 20 lines with x varying fastest.
  const BatchRun r = runBatch({"laser", "--start", "10,20", "--seed", "3", "--dump-target", "5", "--coverage-map",
                               map, "-o", out});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // The target at (i 5, j 5) of the 20 x 16 zone, passing through the table's cells.
  ASSERT_EQ(r.out.size(), 5 * 4);
  EXPECT_EQ(r.out[0], "0,0,10");
  EXPECT_EQ(r.out[4], "20,0,18");
  EXPECT_TRUE(r.out.contains("0,15,9.5")) << r.out.join('\n').toStdString();
  EXPECT_TRUE(QFile::exists(out));
  EXPECT_TRUE(QImage(map).width() > 100);

  // The number of dots and the coverage the check measured.
  const QRegularExpression dots(QStringLiteral("网点数=(\\d+)"));
  const QRegularExpressionMatch m = dots.match(r.err);
  ASSERT_TRUE(m.hasMatch()) << r.err.toStdString();
  EXPECT_GT(m.captured(1).toInt(), 10000);
  EXPECT_TRUE(r.err.contains("最差窗口覆盖率偏差=")) << r.err.toStdString();
  // An independent reader finds every dot, whole inside the 20 x 16 zone
  // whose light-entry edge has its middle at (10, 20).
  QProcess reader;
  // A Python script whose path the build supplies reads the DXF on its own and reports its circles
  // and parse errors as JSON.
  reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_DXF_SCRIPT), out});
  ASSERT_TRUE(reader.waitForFinished(120000));
  const QJsonObject dxf = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
  EXPECT_EQ(dxf["errors"].toInt(), 0);
  const QJsonArray circles = dxf["circles"].toArray();
  EXPECT_EQ(circles.size(), m.captured(1).toInt());
  for (const QJsonValue& v : circles) {
    const QJsonArray c = v.toArray();
    const double x = c[0].toDouble(), y = c[1].toDouble(), r = c[2].toDouble();
    EXPECT_NEAR(r, 0.025, 1e-9);
    // The zone spans x 10..30 and y 12..28, that is the edge middle (10, 20) with the width of 16
    // split evenly about it; every circle must lie wholly inside, within 1e-9.
    EXPECT_TRUE(x - r >= 10 - 1e-9 && x + r <= 30 + 1e-9 && y - r >= 12 - 1e-9 && y + r <= 28 + 1e-9)
        << x << "," << y;
  }
}

// Each invalid combination must exit with status 2 and leave no DXF behind.
TEST_F(DensityBatch, TargetAndCoverageOptionsNeedADrawingRun) {
  const struct {
    QStringList args;
    int status;
  } cases[] = {
      {{"laser", "--dump-target", "1"}, 2},                           // no -o
      {{"laser", "--dump-target", "0", "-o", "x.dxf"}, 2},            // no step
      {{"laser", "--dump-target", "abc", "-o", "x.dxf"}, 2},
      {{"smart", "--coverage-map", "m.png", "-o", "x.dxf"}, 2},       // the smart field is diameters
      {{"linear", "--dump-target", "1", "-o", "x.dxf"}, 2},           // no field at all
  };
  for (const auto& c : cases) {
    QStringList args = c.args;
    // Output names are moved into the temporary directory so the existence check below looks at
    // the file the run would write.
    for (QString& a : args)
      if (a.endsWith(".dxf") || a.endsWith(".png")) a = file(a);
    const BatchRun r = runBatch(args);
    EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("x.dxf")));
  }
}

TEST_F(DensityBatch, SmartTableWhoseDotsOverlapExitsThreeSayingWhere) {
  // The 0.4 in the middle row is far above the other diameters; the run must name the overlap,
  // exit with 3 and write nothing.
  const QString path = csv("t.csv", ",0,3,20\r\n16,0.07,,0.10\r\n12.00,0.05,,\r\n8.00,0.4,,\r\n4.00,0.05,,\r\n0,0.07,,\r\n");
  const QString out = file("smart.dxf");
  const BatchRun r = runBatch({"smart", "--import-table", path, "--start", "10,20", "-o", out});
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(r.err.contains("重叠")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(DensityBatch, UnreadableOrEmptyTableIsAnErrorNamingTheFile) {
  const QString missing = file("missing.csv");
  // A missing file gives status 2 with its path in the error and nothing on stdout, even though
  // --dump-table was asked for.
  BatchRun r = runBatch({"smart", "--import-table", missing, "--dump-table"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.contains(missing)) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  const QString empty = csv("empty.csv", "");
  // An empty file fails the same way and also names its path.
  r = runBatch({"laser", "--import-table", empty});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.contains(empty)) << r.err.toStdString();
}

}  // namespace
