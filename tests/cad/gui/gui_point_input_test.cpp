/*
 * Checks parseTypedPoint, which turns command-line text into a CadPoint from two or three
 * comma-separated finite numbers, blanks allowed around them, with z defaulting to zero.
 */
#include <gtest/gtest.h>

#include "cad/point_input.h"

using parvel::cad::CadPoint;
using parvel::cad::parseTypedPoint;

TEST(GuiPointInput, ReadsTwoAndThreeCoordinates) {
  const struct {
    const char* text;
    CadPoint expected;
  } cases[] = {
      {"1,2", {1, 2, 0}},
      {"1.5,-2,3", {1.5, -2, 3}},
      {" 1 , 2 ", {1, 2, 0}},
      {"\t-0.25,+4\t", {-0.25, 4, 0}},
      {"1e3,2.5E-1", {1000, 0.25, 0}},
      {"1，2", {1, 2, 0}},  // full-width comma of a Chinese input method
      {".5,7.,0", {0.5, 7, 0}},
  };
  for (const auto& c : cases) {
    const auto point = parseTypedPoint(QString::fromUtf8(c.text));
    ASSERT_TRUE(point.has_value()) << c.text;
    EXPECT_EQ(*point, c.expected) << c.text;
  }
}

TEST(GuiPointInput, RejectsMalformedText) {
  // Each entry breaks one rule: a missing, empty or extra coordinate, a non-comma separator, stray
  // characters, a trailing comma, non-finite or overflowing values such as 1e999, or hex.
  const char* bad[] = {"", "   ", "1", "1,", ",2", "1,,2", "1,2,3,4", "a,b", "1;2", "1 2", "1,2x",
                       "x1,2", "1.2.3,4", "inf,1", "1,nan", "1,2,", "1e999,0", "0x10,1"};
  for (const char* text : bad)
    EXPECT_FALSE(parseTypedPoint(QString::fromUtf8(text)).has_value()) << '"' << text << '"';
}
