// The manual as the build installs it beside the program: every page and
// picture a page links to is there.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Scans every HTML page of the installed manual and checks that each local href or src target is a
// non-empty file. PNG targets are counted, so the manual must link at least one picture.
TEST(UserManual, EveryLinkedPageAndPictureExists) {
  const QDir help(QStringLiteral(PARVEL_HELP_DIR));
  ASSERT_TRUE(help.exists(QStringLiteral("index.html")));
  const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
  EXPECT_GE(pages.size(), 8);
  // Captures the target up to any '#'. For example, href="page.html#top" yields page.html, and a
  // bare "#top" does not match because the capture needs at least one character.
  static const QRegularExpression link(QStringLiteral(R"((?:href|src)="([^"#]+)(?:#[^"]*)?")"));
  int pictures = 0;
  for (const QString& page : pages) {
    QFile f(help.filePath(page));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString html = QString::fromUtf8(f.readAll());
    for (auto it = link.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(1);
      // Links with a scheme and mailto links are skipped, so only files beside the manual are
      // checked.
      if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"))) continue;
      const QFileInfo file(help.filePath(target));
      EXPECT_TRUE(file.isFile() && file.size() > 0) << page.toStdString() << " -> " << target.toStdString();
      if (target.endsWith(QStringLiteral(".png"))) ++pictures;
    }
  }
  EXPECT_GT(pictures, 0);
}
