#pragma once
#include <QDateTime>
#include <QString>

namespace parvel {

// "%d年%d月%d日", then the time of day when it is not midnight
// ("%d时%d分%d秒", "%d时%d分" or "%d时", dropping trailing zero parts).
// The zero date (30 December 1899, midnight) and an invalid date give "".
QString dateText(const QDateTime& when);
QString dateText(const QDate& day);

}  // namespace parvel
