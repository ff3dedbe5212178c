/*
 * Tests ReadIniValue and WriteIniValue against files written byte for byte into a temporary
 * directory, checking the returned value or the whole file afterwards. The IniFile fixture's put
 * and contents treat kMissing as "no file", so a case can start from, or expect, an absent file.
 * The tables cover the reader's line rules and the writer's in-place replacing, inserting and
 * appending. They also cover its refusal of empty or line-breaking parts. Further tests check
 * unwritable paths, bare names resolved into the configuration directory, and special files: a
 * FIFO, a link to /dev/zero and a 2 MB file.
 */
#include "app/ini_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace parvel;

namespace {

// A marker, never file content: put removes the file for it and contents returns it when the file
// can't be opened.
const QByteArray kMissing = "<missing>";

class IniFile : public ::testing::Test {
 protected:
  QString path() const { return dir.filePath("config.ini"); }
  void put(const QByteArray& bytes) {
    // The old file is removed first so each case starts from exactly its own bytes.
    QFile::remove(path());
    if (bytes == kMissing) return;
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray contents() const {
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) return kMissing;
    return f.readAll();
  }
  QTemporaryDir dir;
};

struct ReadCase {
  const char* what;
  QByteArray file;
  QString section, key;
  QString expected;
};

struct WriteCase {
  const char* what;
  QByteArray file;
  QString section, key, value;
  bool written;
  QByteArray after;
};

}  // namespace

TEST_F(IniFile, ReadsTheKeyOfTheSectionByTheLineRules) {
  // Each case reads with the default DEF, so an expected DEF means the key was not found, while an
  // empty string means found empty or the file missing.
  const ReadCase cases[] = {
      {"missing file reads empty, not the default", kMissing, "system", "left", ""},
      {"plain entry", "[system]\r\nleft=12\r\n", "system", "left", "12"},
      {"section line in capitals", "[SYSTEM]\r\nleft=12\r\n", "system", "left", "12"},
      {"key letter case counts", "[system]\r\nLeft=12\r\n", "system", "left", "DEF"},
      {"key trimmed, value not", "[system]\r\n  left  = 7 \r\n", "system", "left", " 7 "},
      {"two = are never a match", "[system]\r\nleft=5=6\r\n", "system", "left", "DEF"},
      {"spaces around the section line", " [system]\r\nleft=12\r\n", "system", "left", "DEF"},
      {"section missing", "[other]\r\nleft=12\r\n", "system", "left", "DEF"},
      {"next section ends the search", "[system]\r\ntop=1\r\n [other] \r\nleft=12\r\n", "system",
       "left", "DEF"},
      {"empty value is a value", "[system]\r\nleft=\r\n", "system", "left", ""},
      {"first match wins", "[system]\r\nleft=1\r\nleft=2\r\n", "system", "left", "1"},
      {"lines ended by LF alone", "[system]\nwidth=300\nleft=12\n", "system", "left", "12"},
      {"last line without line end", "[system]\r\nleft=12", "system", "left", "12"},
  };
  for (const ReadCase& c : cases) {
    put(c.file);
    // The routines take a non-const QString because they may rewrite the path; a local copy is
    // passed each time.
    QString p = path();
    EXPECT_EQ(ReadIniValue(p, c.section, c.key, "DEF"), c.expected) << c.what;
  }
  // A found section without the key returns the default, which is empty when omitted.
  put("[system]\r\n");
  QString p = path();
  EXPECT_EQ(ReadIniValue(p, "system", "left"), "") << "default may be omitted";
}

TEST_F(IniFile, WritesInPlaceInsertsOrAppendsAndRefusesEmptyParts) {
  // written is the return value and after is the whole file afterwards, kMissing meaning no file
  // was made; a replaced LF-only line comes back ended by CRLF while its neighbours keep LF.
  const WriteCase cases[] = {
      {"missing file is created", kMissing, "system", "left", "5", true, "[system]\r\nleft=5\r\n"},
      {"entry replaced, rest kept", "[system]\r\nleft=1\r\ntop=2\r\n", "system", "left", "70",
       true, "[system]\r\nleft=70\r\ntop=2\r\n"},
      {"spaced key part kept as it stood", "[system]\r\n left = 5\r\n", "system", "left", "9",
       true, "[system]\r\n left =9\r\n"},
      {"second = and after dropped", "[system]\r\nleft=5=6\r\n", "system", "left", "9", true,
       "[system]\r\nleft=9\r\n"},
      {"inserted before the next section", "[system]\r\ntop=2\r\n[other]\r\nleft=1\r\n",
       "system", "left", "9", true, "[system]\r\ntop=2\r\nleft=9\r\n[other]\r\nleft=1\r\n"},
      {"appended at the end of the last section", "[x]\r\na=1\r\n[SYSTEM]\r\ntop=2\r\n", "system",
       "left", "9", true, "[x]\r\na=1\r\n[SYSTEM]\r\ntop=2\r\nleft=9\r\n"},
      {"section appended when missing", "[other]\r\na=1\r\n", "system", "left", "9", true,
       "[other]\r\na=1\r\n[system]\r\nleft=9\r\n"},
      {"key letter case counts", "[system]\r\nLeft=1\r\n", "system", "left", "9", true,
       "[system]\r\nLeft=1\r\nleft=9\r\n"},
      {"last line without line end is not joined", "[system]\r\ntop=2", "system", "left", "9",
       true, "[system]\r\ntop=2\r\nleft=9\r\n"},
      {"LF-only line replaced whole", "[system]\nleft=1\ntop=2\n", "system", "left", "9", true,
       "[system]\nleft=9\r\ntop=2\n"},
      {"value of spaces only", "[system]\r\nleft=1\r\n", "system", "left", "   ", false,
       "[system]\r\nleft=1\r\n"},
      {"empty value on a missing file", kMissing, "system", "left", "", false, kMissing},
      {"empty key", kMissing, "system", " ", "1", false, kMissing},
      {"empty section", kMissing, "", "left", "1", false, kMissing},
      {"value with a line break", "[system]\r\n", "system", "left", "1\r\n[evil]", false,
       "[system]\r\n"},
      {"key with =", "[system]\r\n", "system", "a=b", "1", false, "[system]\r\n"},
  };
  for (const WriteCase& c : cases) {
    put(c.file);
    QString p = path();
    EXPECT_EQ(WriteIniValue(p, c.section, c.key, c.value), c.written) << c.what;
    // Contents are compared for refused writes too, so a refusal must leave the file as it was or
    // still absent.
    EXPECT_EQ(contents(), c.after) << c.what;
  }
}

TEST_F(IniFile, WriterShortensWhatTheReaderSkips) {
  put("[system]\r\nleft=5=6\r\n");
  QString p = path();
  // The reader skips a line with two '=' and returns the default, while the writer replaces that
  // line whole, after which the key reads normally.
  EXPECT_EQ(ReadIniValue(p, "system", "left", "0"), "0");
  ASSERT_TRUE(WriteIniValue(p, "system", "left", "8"));
  EXPECT_EQ(ReadIniValue(p, "system", "left", "0"), "8");
}

TEST_F(IniFile, EmptyOrUnopenablePathWritesNothing) {
  QString empty;
  // A refused empty path is not turned into a file name either.
  EXPECT_FALSE(WriteIniValue(empty, "system", "left", "1"));
  EXPECT_TRUE(empty.isEmpty());

  // A directory named like a settings file can be neither written nor read.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
  QString folder = dir.filePath("folder.ini");
  EXPECT_FALSE(WriteIniValue(folder, "system", "left", "1"));
  EXPECT_EQ(ReadIniValue(folder, "system", "left", "DEF"), "");  // unreadable: empty, not the default
}

TEST_F(IniFile, ReadOnlyFileIsLeftAlone) {
  put("[system]\r\nleft=1\r\n");
  QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadUser);
  QFile probe(path());
  // When a read-only file still opens for writing, e.g. when running as root, the refusal can't be
  // shown and the test is skipped.
  if (probe.open(QIODevice::ReadWrite)) GTEST_SKIP() << "running with rights that ignore file modes";
  QString p = path();
  EXPECT_FALSE(WriteIniValue(p, "system", "left", "2"));
  EXPECT_EQ(contents(), "[system]\r\nleft=1\r\n");
}

TEST_F(IniFile, APathWithoutDirectoryLivesInTheConfigurationDirectory) {
  // XDG_CONFIG_HOME is pointed at the temporary directory so bare names resolve there; it is
  // restored at the end, or unset if it was unset before.
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
  struct Case {
    QString given;
    QString becomes;
  };
  const Case cases[] = {
      {"parvel-test.ini", dir.filePath("parvel-test.ini")},
      {"sub/parvel-test.ini", "sub/parvel-test.ini"},       // names a directory: kept
      {"sub\\parvel-test.ini", "sub\\parvel-test.ini"},
  };
  for (const Case& c : cases) {
    QString p = c.given;
    // Only the rewritten path matters here; the value read is ignored.
    ReadIniValue(p, "system", "left");
    EXPECT_EQ(p, c.becomes) << c.given.toStdString();
  }
  QString p = "parvel-test.ini";
  // Writing resolves a bare name the same way and creates the file at the resolved place.
  EXPECT_TRUE(WriteIniValue(p, "system", "left", "3"));
  EXPECT_EQ(p, dir.filePath("parvel-test.ini"));
  EXPECT_TRUE(QFile::exists(dir.filePath("parvel-test.ini")));
  if (saved.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", saved);
}

// What the routine wrote to stderr while it ran.
template <typename F>
QByteArray stderrOf(const QString& file, F&& run) {
  // stderr is flushed before and after so buffered text lands in the right file; fd 2 is saved
  // with dup and restored with dup2.
  std::fflush(stderr);
  const int saved = ::dup(2);
  // The capture file is truncated each time, so only this run's output is returned.
  const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 2);
  ::close(fd);
  run();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(IniFile, SomethingOtherThanASettingsFileReadsAsMissingAndIsLeftAlone) {
  const QString fifo = dir.filePath("fifo.ini");
  // Three paths that are not ordinary settings files: a FIFO, whose plain open blocks until a
  // writer appears, a symlink to an endless device, and a large regular file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = dir.filePath("zero.ini");
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  const QString huge = dir.filePath("huge.ini");
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray block = "[system]\r\nleft=5\r\n";
    // Each block starts with a valid section and key and is padded with x to 64 KiB, so the file
    // holds left=5 yet must still read as empty.
    block += QByteArray(64 * 1024 - block.size(), 'x');
    for (int i = 0; i < 32; ++i) f.write(block);  // 2 MB
  }
  for (const QString& file : {fifo, zero, huge}) {
    SCOPED_TRACE(file.toStdString());
    QString p = file;
    QString read = "unset";
    bool written = true;
    const QByteArray said = stderrOf(dir.filePath("stderr.txt"), [&] {
      read = ReadIniValue(p, "system", "left", "DEF");
      written = WriteIniValue(p, "system", "left", "7");
    });
    EXPECT_EQ(read, "");
    EXPECT_FALSE(written);
    // Each rejection must name the file on stderr.
    EXPECT_TRUE(QString::fromLocal8Bit(said).contains(file)) << said.toStdString();
  }
  // None of the three has been replaced by a regular file, and the large one keeps exactly 32
  // blocks of 64 KiB.
  EXPECT_FALSE(QFileInfo(fifo).isFile());
  EXPECT_TRUE(QFileInfo(zero).isSymLink());
  EXPECT_EQ(QFileInfo(huge).size(), 2 * 1024 * 1024);
}
