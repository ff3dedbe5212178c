/*
 * Tests dateText, which writes a date as Chinese year, month and day and, when the time is not
 * midnight, adds hour, minute and second down to the last nonzero field (14:05 gives 14时5分).
 * Midnight on 1899-12-30 and an invalid QDateTime give an empty string, while a nonzero time on
 * that day still prints.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

using namespace parvel;

TEST(DateText, CalendarDayThenTimeOnlyWhenNotMidnight) {
  struct Case { QDateTime when; const char* text; };
  const Case cases[] = {
      {QDateTime(QDate(2010, 3, 5), QTime(0, 0)), "2010年3月5日"},
      {QDateTime(QDate(2026, 12, 13), QTime(14, 0)), "2026年12月13日14时"},
      {QDateTime(QDate(2026, 12, 13), QTime(14, 5)), "2026年12月13日14时5分"},
      {QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)), "2026年12月13日14时5分9秒"},
      {QDateTime(QDate(2026, 1, 2), QTime(0, 0, 30)), "2026年1月2日0时0分30秒"},
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), ""},
      {QDateTime(QDate(1899, 12, 30), QTime(6, 0)), "1899年12月30日6时"},
      {QDateTime(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(dateText(c.when), QString::fromUtf8(c.text));
  EXPECT_EQ(dateText(QDate(2010, 3, 5)), QString::fromUtf8("2010年3月5日"));
}
