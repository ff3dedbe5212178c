// Runs the parvel-batch program as a designer's script would, and reads the
// drawings it writes back with ezdxf.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

#include "common/batch_process.h"
#include "layout/linear/linear_generator.h"

namespace {

using parvel::testing::BatchRun;
using parvel::testing::runBatch;

// Runs the READ_DXF_SCRIPT Python script on the drawing and parses its stdout as one JSON object.
// A non-zero exit is reported with the script's stderr, and output that is not JSON yields an
// empty object.
QJsonObject readWithEzdxf(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_DXF_SCRIPT), path});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Empty parts are dropped, so a trailing newline adds no line.
QStringList lines(const QString& text) { return text.split(u'\n', Qt::SkipEmptyParts); }

class BatchTool : public parvel::testing::BatchTest {};

TEST_F(BatchTool, LinearFieldIsWrittenAsADxfThatEzdxfReads) {
  const QString out = file("field.dxf");
  const BatchRun r = runBatch({"linear", "--start", "10,20", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());

  // The expected dot count comes from planLinearField given these inputs; the CIRCLE count read
  // back from the file must equal it.
  parvel::LinearFieldInput in;
  in.a = in.b = 0.05f; in.c = in.d = 0.12f;
  in.e = 0.18f; in.f = 0.14f; in.g = 0.22f; in.h = 0.15f;
  in.lengthX = 10; in.lengthY = 8;
  const parvel::LinearFieldPlan plan = parvel::planLinearField(in);

  const QJsonObject dxf = readWithEzdxf(out);
  EXPECT_EQ(dxf["version"].toString(), "AC1015");
  EXPECT_EQ(dxf["errors"].toInt(), 0);
  EXPECT_EQ(dxf["counts"].toObject()["CIRCLE"].toInt(), plan.dotCount);
  // Each circle arrives as [x, y, r]; the starting values are replaced by the first circle read.
  double minX = 1e9, maxX = -1e9, minR = 1e9, maxR = 0;
  for (const QJsonValue& v : dxf["circles"].toArray()) {
    const QJsonArray c = v.toArray();
    minX = std::min(minX, c[0].toDouble());
    maxX = std::max(maxX, c[0].toDouble());
    minR = std::min(minR, c[2].toDouble());
    maxR = std::max(maxR, c[2].toDouble());
  }
  // The first column sits at the --start x of 10, and the last at 19.92.
  EXPECT_DOUBLE_EQ(minX, 10);
  EXPECT_NEAR(maxX, 19.92, 1e-4);
  EXPECT_NEAR(minR, 0.025, 1e-7);
  EXPECT_NEAR(maxR, 0.06, 1e-7);
}

TEST_F(BatchTool, TwoSidedBarFieldIsSymmetricInTheFile) {
  const QString out = file("bars.dxf");
  // Each --set gives a window field by name a value, here a bar shape with two-sided light,
  // vertical.
  const BatchRun r = runBatch({"linear", "--set", "组合框_网点形状选择=45度实心矩形", "--set",
                          "选择框_双面光源=1", "--set", "单选框_竖直=1", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QJsonObject dxf = readWithEzdxf(out);
  EXPECT_EQ(dxf["errors"].toInt(), 0);
  const QJsonArray bars = dxf["polylines"].toArray();
  ASSERT_GT(bars.size(), 0);
  double minX = 1e9, maxX = -1e9;
  int rising = 0, falling = 0;
  for (const QJsonValue& v : bars) {
    const QJsonObject bar = v.toObject();
    const QJsonArray pts = bar["points"].toArray();
    // Each bar must be an open two-point polyline with a width. It counts as rising when (y1 - y0)
    // * (x1 - x0) is positive, and as falling otherwise.
    ASSERT_EQ(pts.size(), 2);
    EXPECT_FALSE(bar["closed"].toBool());
    EXPECT_GT(bar["width"].toDouble(), 0.04);
    const double x0 = pts[0].toArray()[0].toDouble(), x1 = pts[1].toArray()[0].toDouble();
    const double y0 = pts[0].toArray()[1].toDouble(), y1 = pts[1].toArray()[1].toDouble();
    minX = std::min(minX, (x0 + x1) / 2);
    maxX = std::max(maxX, (x0 + x1) / 2);
    ((y1 - y0) * (x1 - x0) > 0 ? rising : falling)++;
  }
  EXPECT_NEAR(minX, 0, 1e-9);
  // Half the zone is 5 long; the mirror doubles the field about its last column.
  EXPECT_GT(maxX, 9.5);
  EXPECT_LT(maxX, 10.0);
  EXPECT_GT(falling, 0);
  EXPECT_GT(rising, falling);
}

TEST_F(BatchTool, SeedMakesRandomRunsRepeatable) {
  // Returns the written file's bytes, so equal seeds must give byte-identical drawings and seeds
  // 42 and 43 must not.
  auto run = [&](const QString& name, const QString& seed) {
    const QString out = file(name);
    const BatchRun r = runBatch({"lshape", "--set", "选择框_乱数排列=1", "--seed", seed, "-o", out});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  const QByteArray first = run("a.dxf", "42"), again = run("b.dxf", "42"), other = run("c.dxf", "43");
  EXPECT_FALSE(first.isEmpty());
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  const QJsonObject dxf = readWithEzdxf(file("a.dxf"));
  EXPECT_EQ(dxf["errors"].toInt(), 0);
  // The random layout must hold more than 24 * 10 = 240 circles.
  EXPECT_GT(dxf["counts"].toObject()["CIRCLE"].toInt(), 24 * 10);
}

TEST_F(BatchTool, SetsRunTheWindowRulesAndDumpsShowTheResult) {
  const BatchRun r = runBatch({"linear", "--set", "选择框_双面光源=1", "--set", "编辑框_区域1=50", "--set",
                          "组合框_网点形状选择=3", "--set", "单选框_竖直=1", "--dump-fields"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // --dump-fields prints one name=value per line. The sets change other fields, for example
  // 编辑框_间距1 becomes 0.137.
  const QStringList fields = lines(r.out);
  for (const char* expected :
       {"编辑框_圆2=0.08", "编辑框_间距4=0.1", "编辑框_间距2=0.087", "编辑框_间距1=0.137",
        "编辑框_间距3=0.17", "组合框_网点形状选择=3", "单选框_交叉=0", "单选框_竖直=1",
        "选择框_双面光源=1", "图片框_参数说明=sketch_polygon", "图片框_图形示例=example_two_vertical"})
    EXPECT_TRUE(fields.contains(expected)) << expected;
  // In the window's order: the shape list first, the options last.
  EXPECT_EQ(fields.first(), "组合框_网点形状选择=3");
  EXPECT_EQ(fields.last(), "选择框_乱数排列=0");
  EXPECT_LT(fields.indexOf("编辑框_圆1=0.05"), fields.indexOf("编辑框_间距1=0.137"));
}

TEST_F(BatchTool, DumpParamsShowsTheSlotsTheOkFilled) {
  const BatchRun r = runBatch({"linear", "--set", "选择框_双面光源=1", "--dump-params", "-o", file("p.dxf")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QStringList slotLines = lines(r.out);
  ASSERT_EQ(slotLines.size(), 11);
  // --dump-params prints 11 numbered slots. A float slot shows its float rounding when widened to
  // double, so 0.05 prints as 0.05000000074505806.
  EXPECT_EQ(slotLines[0], "1=0.05000000074505806");
  EXPECT_EQ(slotLines[4], "5=0.18000000715255737");
  EXPECT_EQ(slotLines[8], "9=5");
  EXPECT_EQ(slotLines[10], "11=1");
}

TEST_F(BatchTool, BadInvocationsExitTwoAndWriteNothing) {
  const QString out = file("never.dxf");
  const QStringList cases[] = {
      {},
      {"nosuchwindow", "-o", out},
      {"linear", "--set", "编辑框_没有=1", "-o", out},
      {"lshape", "--set", "选择框_双面光源=1", "-o", out},     // disabled
      {"linear", "--set", "单选框_弧形=1", "-o", out},         // disabled
      {"linear", "--set", "编辑框_区域1", "-o", out},          // no "="
      {"linear", "--set", "=5", "-o", out},
      {"linear", "--set", "组合框_网点形状选择=方形", "-o", out},
      {"linear", "--set", "组合框_网点形状选择=4", "-o", out},
      {"linear", "--set", "选择框_乱数排列=yes", "-o", out},
      {"linear", "--set", "按钮_确定=1", "-o", out},
      {"linear", "--start", "1", "-o", out},
      {"linear", "--start", "1,b", "-o", out},
      {"linear", "--seed", "-1", "-o", out},
      {"linear", "--seed", "x", "-o", out},
      {"linear", "--seed", "99999999999", "-o", out},
      {"linear", "--frobnicate", "-o", out},
      {"linear", "-o"},
      {"linear", "--dump-params"},
      {"linear", "--dump-table", "-o", out},
      {"lshape", "--import-table", file("t.csv"), "-o", out},
  };
  // Every case must exit 2, print nothing on stdout and something on stderr, and leave `out`
  // absent. All cases share `out`, so a file left by one case would also fail every case after it.
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const BatchRun r = runBatch(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_FALSE(r.err.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(out));
  }
}

TEST_F(BatchTool, RunThatDrawsNoDotExitsThreeWithItsWarning) {
  const QString out = file("empty.dxf");
  const BatchRun r = runBatch({"lshape", "--set", "编辑框_间距1=0", "--set", "编辑框_间距2=0", "-o", out});
  // Both spacings at 0 draw no dot, which gives exit 3, the warning on stderr and no file.
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(r.err.startsWith("未生成任何网点：")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(BatchTool, UnwritableFileExitsOne) {
  const BatchRun r = runBatch({"linear", "-o", file("no/such/folder/field.dxf")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("field.dxf")) << r.err.toStdString();

  // A pipe named as the output stays a pipe.
  const QString pipe = file("pipe.dxf");
  // A FIFO given as the output must also end with exit 1 naming it, and must still not be a
  // regular file afterwards.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const BatchRun p = runBatch({"linear", "-o", pipe});
  EXPECT_EQ(p.status, 1);
  EXPECT_TRUE(p.err.contains("pipe.dxf")) << p.err.toStdString();
  EXPECT_FALSE(QFileInfo(pipe).isFile());
}

}  // namespace

TEST_F(BatchTool, CadTypesCommandsAndTheirAnswersIntoTheDrawing) {
  const QString grid = file("grid.dxf");
  // The grid-test drawing is the input the cad run edits.
  ASSERT_EQ(runBatch({"grid-test", "-o", grid}).status, 0);
  // A command by name with its answers, then a menu item's LISP line for the
  // program's own directory, then undo of that.
  const QString dirOfProgram = QFileInfo(QStringLiteral(PARVEL_BATCH)).absolutePath();
  // The C++ literal "\\\\" puts two backslashes into the text, so the line matches the menu's own
  // LISP line for the batch program's directory.
  const QString lisp = QStringLiteral("(load\"") + dirOfProgram + QStringLiteral("\\\\parvel.vlx\")(c:casf) ");
  const QString out = file("edited.dxf");
  // Each argument after --command is one typed line: c2d with its window selection, the menu's
  // casf line with ALL and 0.5, then U to undo it, then a bare "(c:casf)".
  const BatchRun r = runBatch({"cad", grid, "--command", "c2d", "W -1,-1 3.5,3.5", "", lisp, "ALL", "", "0.5",
                               "U", "(c:casf)", "-o", out});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  const QStringList shown = lines(r.out);
  EXPECT_TRUE(shown.contains("命令: c2d"));
  EXPECT_TRUE(shown.contains("选择对象:"));
  EXPECT_TRUE(shown.contains("空心圆->实心圆：已改动 9 个对象")) << r.out.toStdString();
  EXPECT_TRUE(shown.contains("局部网点缩放：已改动 82 个对象")) << r.out.toStdString();
  EXPECT_TRUE(shown.contains("已放弃：casf"));
  // A bare "(c:casf)" is not the menu's full line, so it ends as unknown.
  EXPECT_EQ(shown.last(), "未知命令");  // LISP that is not the menu's line

  const QJsonObject v = readWithEzdxf(out);
  EXPECT_EQ(v["errors"].toInt(), 0);
  int filled = 0;
  for (const QJsonValue e : v["polylines"].toArray())
    if (e["width"].toDouble() > 0 && e["closed"].toBool()) ++filled;
  // With casf undone, the 9 circles c2d turned into filled closed polylines remain.
  EXPECT_EQ(filled, 9);

  // A missing input drawing exits 1, and cad without --command exits 2.
  const BatchRun bad = runBatch({"cad", file("none.dxf"), "--command", "c2d"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(runBatch({"cad", grid}).status, 2);
}
