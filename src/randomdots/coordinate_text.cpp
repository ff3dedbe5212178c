/*
 * Writes dots as one text of x and y pairs through toText, and splits such text back into tokens.
 */
#include "coordinate_text.h"

#include "common/numbers.h"

namespace parvel {

QString CoordinateText(const std::vector<cad::CadPoint>& dots) {
  QStringList numbers;
  numbers.reserve(qsizetype(dots.size()) * 2);
  // Each dot gives x then y, so token 2k is x of dot k.
  for (const cad::CadPoint& p : dots) numbers << toText(p.x) << toText(p.y);
  return numbers.join(u' ');
}

QString CoordinateText(const std::vector<std::pair<double, double>>& pairs) {
  QStringList numbers;
  numbers.reserve(qsizetype(pairs.size()) * 2);
  for (const auto& [x, y] : pairs) numbers << toText(x) << toText(y);
  return numbers.join(u' ');
}

// Doubled or leading spaces give empty tokens, since split keeps empty parts by default.
QStringList coordinateTokens(const QString& text) { return text.split(u' '); }

}  // namespace parvel
