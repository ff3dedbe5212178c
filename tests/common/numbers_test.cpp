/*
 * Tests the numeric helpers. numberOf and numberOfF read the longest decimal number at the start
 * of a text. isAbove and isZero compare with a tolerance of 1e-7. toText and toTextF write the
 * shortest form within a digit limit, and toFixed writes a set number of decimals.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

using namespace parvel;

TEST(NumberOfText, ReadsTheLongestLeadingDecimalNumber) {
  struct Case { const char16_t* text; double expected; };
  // Leading blanks and tabs are skipped and a sign or bare point is allowed. An exponent counts
  // only with digits ("2e+" reads 2), reading stops at a second point or a comma ("3,5" reads 3),
  // and text with no leading number reads 0.
  const Case cases[] = {
      {u"0.05", 0.05},     {u"  12.5mm", 12.5},  {u"\t-3", -3},     {u"+7", 7},
      {u".5", 0.5},        {u"-.25", -0.25},     {u"5.", 5},        {u"1e3", 1000},
      {u"2e", 2},          {u"2e+", 2},          {u"1.2.3", 1.2},   {u"abc", 0},
      {u"", 0},            {u"   ", 0},          {u"-", 0},         {u".", 0},
      {u"x12", 0},         {u"0012", 12},        {u"3,5", 3},       {u"1 2", 1},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_DOUBLE_EQ(numberOf(text), c.expected) << text.toStdString();
    EXPECT_EQ(numberOfF(text), float(c.expected)) << text.toStdString();
  }
}

TEST(NumberOfText, FloatFormIsTheFloatNearestTheDecimal) {
  // "0.05" kept as a float is not the double nearest 0.05.
  EXPECT_EQ(double(numberOfF(u"0.05")), double(0.05f));
  EXPECT_NE(double(numberOfF(u"0.05")), 0.05);
  // The float nearest 0.05, widened to double, shows its error at toText's precision.
  EXPECT_EQ(toText(double(numberOfF(u"0.05"))), "0.05000000074506");
}

TEST(Tolerance, AboveAndZeroUse1e7) {
  EXPECT_TRUE(isAbove(1.0 + 2e-7, 1.0));
  // isAbove needs a gap of more than 1e-7, so 1e-8 is not above, while isZero accepts exactly plus
  // or minus 1e-7 and rejects 1.1e-7.
  EXPECT_FALSE(isAbove(1.0 + 1e-8, 1.0));
  EXPECT_FALSE(isAbove(1.0, 1.0));
  EXPECT_TRUE(isZero(1e-7));
  EXPECT_TRUE(isZero(-1e-7));
  EXPECT_FALSE(isZero(1.1e-7));
  EXPECT_FALSE(isZero(-2e-7));
}

TEST(NumberToText, ShortestFormWithLimitedDigits) {
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {0.1, "0.1"},          {0.03 + 0.02, "0.05"},   {0.093 + 0.02, "0.113"},
      {10, "10"},            {0, "0"},                {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333333"}, {123456789012345.0, "1.234567890123e+14"},
  };
  for (const Case& c : cases) EXPECT_EQ(toText(c.value), c.text) << c.value;

  EXPECT_EQ(toTextF(0.05f), "0.05");
  // toTextF keeps 6 significant digits, so 1/3 prints 0.333333.
  EXPECT_EQ(toTextF(1.0f / 3), "0.333333");
  EXPECT_EQ(toTextF(104.4f), "104.4");
}

TEST(NumberToText, FixedDecimalsRoundHalfAwayFromZero) {
  struct Case { double value; int decimals; const char* text; };
  const Case cases[] = {
      {0.1, 2, "0.10"},      {9.6, 0, "10"},        {9.4, 0, "9"},
      {0.125, 2, "0.13"},    {0.145, 2, "0.15"},    {-0.125, 2, "-0.13"},
      {0.03125, 2, "0.03"},  {0.0865, 3, "0.087"},  {2.5, 0, "3"},
      {-2.5, 0, "-3"},       {-0.001, 2, "0.00"},   {0, 3, "0.000"},
      {0.1 * 3, 1, "0.3"},   {1234.5678, 2, "1234.57"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}
