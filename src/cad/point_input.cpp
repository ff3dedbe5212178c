/*
 * Splits the text on commas (a full-width comma counts as one) into two or three numbers and
 * returns them as a CadPoint.
 */
#include "point_input.h"

#include <QLocale>
#include <QString>
#include <cmath>

namespace parvel::cad {

std::optional<CadPoint> parseTypedPoint(QStringView text) {
  QString normalized = text.toString();
  normalized.replace(QChar(0xFF0C), QLatin1Char(','));
  const QStringList parts = normalized.split(QLatin1Char(','));
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  double values[3] = {0, 0, 0};
  // The C locale reads "." as the decimal point whatever the user's locale is.
  const QLocale c = QLocale::c();
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    const double v = c.toDouble(parts[i].trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    values[i] = v;
  }
  return CadPoint{values[0], values[1], values[2]};
}

}  // namespace parvel::cad
