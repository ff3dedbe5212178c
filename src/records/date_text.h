#pragma once
// Date texts as designers type them into the records: "2010年3月5日" (as the
// grid shows dates) or "2010-3-5".
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace parvel::records {

// The day a text names; none when it names fewer than three parts or no
// valid day. A time of day after the date is not read.
std::optional<QDate> dateFromText(const QString& text);

// The point in time a records-grid date cell shows: "%d年%d月%d日" with the
// time of day when it has one ("14时", "14时5分", "14时5分9秒"). Invalid when
// the text is empty or no such date.
QDateTime dateTimeFromGridText(const QString& text);

// The same point in time as one number, yyyyMMddhhmmss, for comparing many
// records quickly; -1 when the text names no date.
qint64 gridDateKey(const QString& text);
qint64 dateKey(const QDateTime& when);

// The calendar day of a stored date value as yyyyMMdd; `fallback` when the
// value holds no date.
qint64 storedDayNumber(const QVariant& value, qint64 fallback);

}  // namespace parvel::records
