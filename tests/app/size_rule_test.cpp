/*
 * Tests the size rule for the saved main window. Width is raised to at least 62, height to at
 * least 206, top to at least 50 and left to at least 0. The rect is then moved left until its
 * right edge is no further than screenRight. Given a screen height, it is also shrunk to fit and
 * lifted so its bottom stays on the screen. geometryFromTexts reads four saved strings as numbers
 * and then applies the same rule.
 */
#include "app/size_rule.h"

#include <QString>
#include <gtest/gtest.h>

#include "../gui/qt_printers.h"

using namespace parvel;

TEST(SizeRule, KeepsTheMainWindowUsableAndOnTheScreen) {
  struct Case {
    const char* what;
    QRect given;
    int screenRight;
    QRect expected;
  };
  // Worked cases: left 5000 with width 62 gives 1024 - 62 = 962. Left 925 with width 100 ends at
  // 1025, one over, so it becomes 924. Width 10 is first lifted to 62, so the lifted width sets
  // left to 962.
  const Case cases[] = {
      {"inside: unchanged", {100, 80, 300, 400}, 1024, {100, 80, 300, 400}},
      {"narrow and low lifted", {0, 93, 55, 130}, 1024, {0, 93, 62, 206}},
      {"top above 50", {10, 20, 100, 300}, 1024, {10, 50, 100, 300}},
      {"left below 0", {-40, 60, 100, 300}, 1024, {0, 60, 100, 300}},
      {"saved left 5000 moved back to the right edge", {5000, 93, 62, 206}, 1024,
       {962, 93, 62, 206}},
      {"right edge exactly on the screen's", {924, 60, 100, 300}, 1024, {924, 60, 100, 300}},
      {"one pixel over", {925, 60, 100, 300}, 1024, {924, 60, 100, 300}},
      {"lifted width counts for the right edge", {1000, 60, 10, 300}, 1024, {962, 60, 62, 300}},
      {"screen starting right of 0", {1500, 60, 100, 300}, 1344, {1244, 60, 100, 300}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(applySizeRule(c.given, c.screenRight), c.expected) << c.what;
}

// Takes a screen 1024 wide and 768 high; with the top floor of 50, at most 768 - 50 = 718 is left
// for the height.
TEST(SizeRule, AWindowLargerThanTheScreenIsShrunkOntoIt) {
  struct Case {
    const char* what;
    QRect given;
    QRect expected;
  };
  // A screen of 1024 x 768.
  const Case cases[] = {
      {"a million pixels wide", {0, 93, 1000000, 300}, {0, 93, 1024, 300}},
      {"a million pixels high", {10, 93, 300, 1000000}, {10, 50, 300, 718}},
      {"high and low: lifted to fit", {10, 600, 300, 400}, {10, 368, 300, 400}},
      {"exactly the screen", {0, 50, 1024, 718}, {0, 50, 1024, 718}},
  };
  // Worked case: top 600 with height 400 would end at 1000, past 768, so the top is lifted to 768
  // - 400 = 368.
  for (const Case& c : cases) EXPECT_EQ(applySizeRule(c.given, 1024, 768), c.expected) << c.what;
  // Width 1000000 shrinks to the screen's 1024, while height 130 is still lifted to the minimum
  // 206.
  EXPECT_EQ(geometryFromTexts("0", "93", "1000000", "130", 1024, 768), QRect(0, 93, 1024, 206));
}

// Unreadable or empty text counts as 0 before the rule runs. So empty strings give top 50 and a 62
// x 206 window, " 120px" reads 120, "80.6" rounds to 81, "abc" becomes 62 and "1e3" reads 1000.
TEST(SizeRule, SavedTextsReadAsNumbers) {
  struct Case {
    QString left, top, width, height;
    QRect expected;
  };
  const Case cases[] = {
      {"0", "93", "55", "130", {0, 93, 62, 206}},  // the defaults
      {"", "", "", "", {0, 50, 62, 206}},          // settings file missing
      {"5000", "100", "62", "300", {962, 100, 62, 300}},
      {" 120px", "80.6", "abc", "1e3", {120, 81, 62, 1000}},
      {"1e300", "-1e300", "300", "300", {724, 50, 300, 300}},  // absurd numbers stay on screen
  };
  // The absurd case ends on screen: left 1e300 becomes 1024 - 300 = 724, and top -1e300 becomes
  // 50.
  for (const Case& c : cases)
    EXPECT_EQ(geometryFromTexts(c.left, c.top, c.width, c.height, 1024), c.expected)
        << c.left.toStdString() << "," << c.top.toStdString();
}
