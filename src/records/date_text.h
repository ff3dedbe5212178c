#pragma once
// Date texts as designers type them into the records: "2010年3月5日" (as the
// grid shows dates) or "2010-3-5".
#include <QDate>
#include <QString>
#include <optional>

namespace parvel::records {

// The day a text names; none when it names fewer than three parts or no
// valid day. A time of day after the date is not read.
std::optional<QDate> dateFromText(const QString& text);

}  // namespace parvel::records
