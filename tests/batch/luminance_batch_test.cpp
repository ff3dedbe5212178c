// parvel-batch's predicted luminance: --predict, --optimise with
// --dump-table, --calibrate and --plate, run as a designer's script would.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "common/batch_process.h"

namespace {

using BatchResult = parvel::testing::BatchRun;

// Tuning a table takes a while under a checked build.
BatchResult batch(const QStringList& args) { return parvel::testing::runBatch(args, 300000); }

// The number after "NAME=" on its own line, or -1.
double figure(const QString& text, const QString& name) {
  for (const QString& line : text.split(u'\n'))
    if (line.startsWith(name + u'=')) return line.mid(name.size() + 1).toDouble();
  // A figure that was never printed yields -1, which the 0 to 1 range checks in the predict test
  // reject.
  return -1;
}

class LuminanceBatch : public parvel::testing::BatchTest {};

TEST_F(LuminanceBatch, PredictWritesTheMapAndPrintsTheFigures) {
  const QString png = dir.filePath("smart.png");
  // --plate takes two comma-separated numbers; the refused cases below show that a zero or a
  // non-number is rejected.
  const BatchResult r = batch({"smart", "--plate", "0.3,0.001", "--predict", png});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QImage image(png);
  EXPECT_GT(image.width(), 400);
  // Each of the three uniformity figures printed on standard output must lie between 0 and 1.
  for (const char* name : {"九点均匀度", "十三点均匀度", "全图均匀度"}) {
    const double v = figure(r.out, QString::fromUtf8(name));
    EXPECT_GE(v, 0) << name;
    EXPECT_LE(v, 1) << name;
  }
  // On this plate the nine-point figure must be at least the thirteen-point one.
  EXPECT_GE(figure(r.out, "九点均匀度"), figure(r.out, "十三点均匀度"));
}

TEST_F(LuminanceBatch, OptimiseTunesTheTableThatDumpTablePrints) {
  const BatchResult plain = batch({"laser", "--dump-table"});
  const QString png = dir.filePath("tuned.png");
  // With --optimise, the before and after figures go to standard error and the dumped table goes
  // to standard output, which is why the figures are read from r.err.
  const BatchResult r = batch({"laser", "--optimise", "--dump-table", "--predict", png});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // The thirteen-point figure may stay level after tuning, but the nine-point figure must strictly
  // rise.
  EXPECT_GE(figure(r.err, "优化后十三点均匀度"), figure(r.err, "优化前十三点均匀度"));
  EXPECT_GT(figure(r.err, "优化后九点均匀度"), figure(r.err, "优化前九点均匀度"));
  // The tuned table is the one dumped; its headers stay.
  EXPECT_NE(r.out, plain.out);
  // A row ending in ",0,3,20" must still appear in the tuned dump.
  EXPECT_TRUE(r.out.contains(",0,3,20\n"));
  // Original and tuned maps side by side.
  EXPECT_GT(QImage(png).width(), 2 * 480);
}

TEST_F(LuminanceBatch, CalibrationReportsItsFit) {
  // Nine measured values, all above 0, as the refused cases require.
  const BatchResult r =
      batch({"laser", "--calibrate", "100,90,80,105,95,85,100,90,80", "--predict", dir.filePath("c.png")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("九点均方根偏差"))) << r.err.toStdString();
}

TEST_F(LuminanceBatch, MalformedOptionsAreRefusedWithoutWriting) {
  const QString png = dir.filePath("never.png");
  const struct {
    QStringList args;
    const char* says;
  } cases[] = {
      {{"linear", "--predict", png}, "不能预测亮度"},
      {{"laser", "--calibrate", "1,2,3", "--predict", png}, "需要9个数"},
      {{"laser", "--calibrate", "1,2,3,4,0,6,7,8,9", "--predict", png}, "必须都大于0"},
      {{"laser", "--plate", "0,0.1", "--predict", png}, "--plate"},
      {{"laser", "--plate", "0.1,x", "--predict", png}, "--plate"},
  };
  // Every case must exit with status 2 and name its problem on standard error; all cases share one
  // output path, so the check after the loop shows that none of them wrote it.
  for (const auto& c : cases) {
    const BatchResult r = batch(c.args);
    EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(png));
}

}  // namespace
