#include "date_text.h"

#include <QStringList>

namespace parvel::records {

std::optional<QDate> dateFromText(const QString& text) {
  QString t = text;
  // "年" right after a four-digit year marks the written form.
  if (t.indexOf(u'年') == 4) {
    t.replace(u'日', u',').replace(u'月', u',').replace(u'年', u',');
  } else {
    t.replace(u'-', u',');
  }
  const QStringList parts = t.split(u',');
  if (parts.size() < 3) return std::nullopt;
  auto padded = [](const QString& part) { return part.size() == 1 ? u'0' + part : part; };
  const QString digits = parts[0] + padded(parts[1]) + padded(parts[2]);
  const QDate day = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
  if (!day.isValid()) return std::nullopt;
  return day;
}

QDateTime dateTimeFromGridText(const QString& text) {
  // Reads the numbers before each unit in turn; the units must come in
  // order, the time units being optional.
  static const char16_t units[] = {u'年', u'月', u'日', u'时', u'分', u'秒'};
  int values[6] = {0, 0, 0, 0, 0, 0};
  qsizetype i = 0;
  int found = 0;
  for (int u = 0; u < 6 && i < text.size(); ++u) {
    int n = 0, digits = 0;
    while (i < text.size() && text[i].isDigit()) {
      n = n * 10 + text[i].digitValue();
      ++i;
      if (++digits > 4) return {};
    }
    if (digits == 0 || i >= text.size() || text[i] != QChar(units[u])) break;
    values[u] = n;
    ++i;
    found = u + 1;
  }
  if (found < 3 || i != text.size()) {
    // Not the grid's own form: a date typed as 2010-3-5 still counts.
    const std::optional<QDate> typed = dateFromText(text);
    return typed ? typed->startOfDay() : QDateTime();
  }
  const QDate day(values[0], values[1], values[2]);
  const QTime time(values[3], values[4], values[5]);
  if (!day.isValid() || !time.isValid()) return {};
  return QDateTime(day, time);
}

}  // namespace parvel::records
