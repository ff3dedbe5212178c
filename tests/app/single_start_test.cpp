// Starts the real parvel program: a second start shows the message of the
// language file and ends with 0 while the first runs on; a lock left by a
// killed instance does not stop the next start.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class SingleStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath("program/language");
    QDir(root.path()).mkpath("tmp");
  }
  void TearDown() override {
    for (QProcess* p : started) {
      p->kill();
      p->waitForFinished(10000);
      delete p;
    }
  }

  QProcess* start() {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PARVEL_NO_CAD", "1");
    env.insert("PARVEL_MESSAGES_TO_STDERR", "1");
    env.insert("PARVEL_PROGRAM_DIR", root.filePath("program"));
    env.insert("TMPDIR", root.filePath("tmp"));  // the lock lives here, away from real runs
    p->setProcessEnvironment(env);
    p->start(PARVEL_BINARY, {});
    started.push_back(p);
    EXPECT_TRUE(p->waitForStarted(30000));
    return p;
  }

  // Waits until `p` holds the instance lock (a guard against hanging, not a
  // time limit of the program).
  bool holdsLock(QProcess* p) {
    QLockFile lock(root.filePath("tmp/@parvel"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
      qint64 pid = 0;
      QString host, app;
      if (lock.getLockInfo(&pid, &host, &app) && pid == p->processId()) return true;
      if (p->state() != QProcess::Running) return false;
      QThread::msleep(50);
    }
    return false;
  }

  // Runs a second start to its end; returns its stderr.
  QString secondStart() {
    QProcess* p = start();
    EXPECT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    return QString::fromUtf8(p->readAllStandardError());
  }

  void writeLanguageFile(const QByteArray& text) {
    QFile f(root.filePath("program/language/language.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  QTemporaryDir root;
  std::vector<QProcess*> started;
};

}  // namespace

TEST_F(SingleStart, SecondStartShowsTheRunHintAndEndsWithZero) {
  QProcess* first = start();
  ASSERT_TRUE(holdsLock(first));

  writeLanguageFile("[first]\nrunhint=程序已在运行，请勿重复启动！\n");
  EXPECT_TRUE(secondStart().contains("程序已在运行，请勿重复启动！"));

  QFile::remove(root.filePath("program/language/language.ini"));
  EXPECT_TRUE(secondStart().contains("Under process,No Loading！"));

  EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(SingleStart, LockOfAKilledInstanceDoesNotBlock) {
  QProcess* first = start();
  ASSERT_TRUE(holdsLock(first));
  first->kill();  // no clean-up: the lock file stays behind
  ASSERT_TRUE(first->waitForFinished(30000));
  ASSERT_TRUE(QFile::exists(root.filePath("tmp/@parvel")));

  QProcess* next = start();
  EXPECT_TRUE(holdsLock(next));
  EXPECT_EQ(next->state(), QProcess::Running);
}
