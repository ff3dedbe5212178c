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

}  // namespace parvel::records
