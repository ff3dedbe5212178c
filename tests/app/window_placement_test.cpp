/*
 * designWindowPlace places a window 8 pixels right of the anchor with tops aligned, so 62 + 8 =
 * 70. If that does not fit, it goes to the anchor's left: 962 - 8 - 589 = 365. A window too low is
 * lifted to 768 - 360 = 408. One larger than the screen is held at the screen's top left.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

using namespace parvel;

TEST(DesignWindowPlace, BesideTheMainWindowAndOnTheScreen) {
  const QRect screen(0, 0, 1024, 768);
  const QSize dialog(589, 360);
  struct Case { QRect anchor; QSize window; QPoint expected; const char* what; };
  const Case cases[] = {
      {QRect(0, 50, 62, 206), dialog, QPoint(70, 50), "right of the toolbar, tops aligned"},
      {QRect(962, 50, 62, 206), dialog, QPoint(365, 50), "left of a toolbar at the right edge"},
      {QRect(0, 600, 62, 206), dialog, QPoint(70, 408), "lifted to stay above the bottom"},
      {QRect(400, 50, 62, 206), QSize(1200, 900), QPoint(0, 0), "too big: its top left stays visible"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(designWindowPlace(c.anchor, c.window, screen), c.expected) << c.what;
}
