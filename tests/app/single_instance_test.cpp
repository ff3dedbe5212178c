/*
 * Checks the single-instance guard. instanceName turns an executable path into an "@"-prefixed
 * lock name, and SingleInstance keeps that lock in the temp directory. acquire reports First to
 * the holder and AnotherRuns to any later caller while the holder lives. readRunHint picks the
 * message for a second start. Each lock test puts the process id into the name, so two test runs
 * at once never share a lock.
 */
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace parvel;

TEST(SingleInstance, NameIsTheExecutableWithoutDirectoryAndLastExtension) {
  EXPECT_EQ(instanceName("/opt/parvel/bin/parvel"), "@parvel");
  EXPECT_EQ(instanceName("C:/Parvel/Parvel.exe"), "@Parvel");
  // Only the last extension is cut, so "parvel.v2.bin" keeps "parvel.v2".
  EXPECT_EQ(instanceName("/x/parvel.v2.bin"), "@parvel.v2");
  EXPECT_EQ(SingleInstance("/x/parvel").lockPath(), QDir::tempPath() + "/@parvel");
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
  const QString exe = "/x/parvel-instance-test-" + QString::number(QCoreApplication::applicationPid());
  {
    // first is destroyed at the closing brace, and that must release the lock, or `again` below
    // would get AnotherRuns instead of First.
    SingleInstance first(exe);
    ASSERT_EQ(first.acquire(), SingleInstance::Result::First);
    SingleInstance second(exe);
    EXPECT_EQ(second.acquire(), SingleInstance::Result::AnotherRuns);
  }
  SingleInstance again(exe);
  EXPECT_EQ(again.acquire(), SingleInstance::Result::First);
}

TEST(SingleInstance, ALockHeldForHoursIsStillHeld) {
  const QString exe = "/x/parvel-age-test-" + QString::number(QCoreApplication::applicationPid());
  SingleInstance first(exe);
  ASSERT_EQ(first.acquire(), SingleInstance::Result::First);
  // Backdates the lock file by five hours (-5 * 3600 seconds) while first still holds it; second
  // must still be refused, so the age of a lock alone never frees it.
  QFile lock(first.lockPath());
  ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
  ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5 * 3600),
                               QFileDevice::FileModificationTime));
  lock.close();
  SingleInstance second(exe);
  EXPECT_EQ(second.acquire(), SingleInstance::Result::AnotherRuns);
}

TEST(SingleInstance, RunHintComesFromTheLanguageFileOrTheBuiltInText) {
  struct Case {
    const char* what;
    QByteArray file;  // empty: no language file
    QString expected;
  };
  const Case cases[] = {
      {"no language file", "", "Under process,No Loading！"},
      {"key missing", "[first]\nother=1\n", "Under process,No Loading！"},
      {"Chinese text", "[first]\nrunhint=程序已在运行！\n", "程序已在运行！"},
      {"quoted text with commas", "[first]\nrunhint=\"已运行,请勿重复启动\"\n", "已运行,请勿重复启动"},
      {"unquoted text with commas", "[first]\nrunhint=Under process,No Loading\n",
       "Under process,No Loading"},
  };
  // Each case gets a fresh empty directory. When the file is empty nothing is written, so there is
  // no language/language.ini and the built-in text is expected, as it is for a missing runhint
  // key. Surrounding quotes are dropped, and commas stay whether the text is quoted or not.
  for (const Case& c : cases) {
    QTemporaryDir dir;
    if (!c.file.isEmpty()) {
      QDir(dir.path()).mkpath("language");
      QFile f(dir.filePath("language/language.ini"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.file);
    }
    EXPECT_EQ(readRunHint(dir.path()), c.expected) << c.what;
  }
}
