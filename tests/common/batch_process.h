#pragma once
// Runs parvel-batch (PARVEL_BATCH names it) as a designer's script would.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QStringList>
#include <gtest/gtest.h>

#ifndef PARVEL_BATCH
#error "PARVEL_BATCH must name the parvel-batch program"
#endif

namespace parvel::testing {

struct BatchRun {
  int status = -1;  // -1 when it crashed
  QString out, err;
  QStringList lines;  // stdout's non-empty lines
};

inline BatchRun runBatch(const QStringList& args, int timeoutMs = 120000) {
  QProcess p;
  p.start(QStringLiteral(PARVEL_BATCH), args);
  EXPECT_TRUE(p.waitForFinished(timeoutMs)) << args.join(' ').toStdString();
  BatchRun r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  r.lines = r.out.split(u'\n', Qt::SkipEmptyParts);
  return r;
}

// A test that runs parvel-batch, with a folder of its own for the files.
class BatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "batch_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  QString file(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

}  // namespace parvel::testing
