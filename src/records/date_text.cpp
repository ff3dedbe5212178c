#include "date_text.h"

#include "database_engine.h"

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

namespace {

// The grid's own form of a date: the number before each unit in turn, the
// units in order, the time units optional. False for any other text.
bool readGridForm(const QString& text, int values[6]) {
  static const char16_t units[] = {u'年', u'月', u'日', u'时', u'分', u'秒'};
  for (int u = 0; u < 6; ++u) values[u] = 0;
  qsizetype i = 0;
  int found = 0;
  for (int u = 0; u < 6 && i < text.size(); ++u) {
    int n = 0, digits = 0;
    while (i < text.size() && digits <= 4) {
      const char16_t c = text[i].unicode();
      if (c < u'0' || c > u'9') break;
      n = n * 10 + (c - u'0');
      ++i;
      ++digits;
    }
    if (digits == 0 || digits > 4 || i >= text.size() || text[i].unicode() != units[u]) return false;
    values[u] = n;
    ++i;
    found = u + 1;
  }
  return found >= 3 && i == text.size() && QDate::isValid(values[0], values[1], values[2]) &&
         QTime::isValid(values[3], values[4], values[5]);
}

}  // namespace

QDateTime dateTimeFromGridText(const QString& text) {
  int v[6];
  if (readGridForm(text, v)) return QDateTime(QDate(v[0], v[1], v[2]), QTime(v[3], v[4], v[5]));
  // Not the grid's own form: a date typed as 2010-3-5 still counts.
  const std::optional<QDate> typed = dateFromText(text);
  return typed ? typed->startOfDay() : QDateTime();
}

qint64 dateKey(const QDateTime& when) {
  if (!when.isValid()) return -1;
  const QDate d = when.date();
  const QTime t = when.time();
  return ((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 1000000 +
         (t.hour() * 100 + t.minute()) * 100 + t.second();
}

qint64 gridDateKey(const QString& text) {
  // Read without building a date-time: a summary compares every record.
  int v[6];
  if (readGridForm(text, v))
    return ((qint64(v[0]) * 100 + v[1]) * 100 + v[2]) * 1000000 + (v[3] * 100 + v[4]) * 100 + v[5];
  return dateKey(dateTimeFromGridText(text));
}

qint64 storedDayNumber(const QVariant& value, qint64 fallback) {
  if (value.isNull()) return fallback;
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
      qint64 n = 0;
      bool digits = true;
      for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = text[i].unicode();
        digits = digits && c >= u'0' && c <= u'9';
        n = n * 10 + (c - u'0');
      }
      if (digits) return n;
    }
  }
  const QDateTime when = storedDate(value);
  if (!when.isValid()) return fallback;
  return qint64(when.date().year()) * 10000 + when.date().month() * 100 + when.date().day();
}

}  // namespace parvel::records
