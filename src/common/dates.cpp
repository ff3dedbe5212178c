/*
 * Formats a date and time as Chinese year-month-day text, with the time of day cut after its last
 * nonzero part.
 */
#include "dates.h"

namespace parvel {

QString dateText(const QDateTime& when) {
  if (!when.isValid()) return {};
  const QDate d = when.date();
  const QTime t = when.time();
  QString text = QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
  if (t.second() != 0)
    text += QStringLiteral("%1时%2分%3秒").arg(t.hour()).arg(t.minute()).arg(t.second());
  else if (t.minute() != 0)
    text += QStringLiteral("%1时%2分").arg(t.hour()).arg(t.minute());
  else if (t.hour() != 0)
    text += QStringLiteral("%1时").arg(t.hour());
  // Compared on the finished text, so the zero date is blanked only at midnight.
  if (text == QStringLiteral("1899年12月30日")) return {};
  return text;
}

QString dateText(const QDate& day) { return dateText(QDateTime(day, QTime(0, 0))); }

}  // namespace parvel
