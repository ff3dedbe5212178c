/*
 * Reads and writes numbers as text. leadingNumber extracts the longest complete number at the
 * start of a string as ASCII, and parseLeading turns it into a double or float with
 * std::from_chars. The text writers use std::to_chars with a digit limit, or rounding to a fixed
 * number of decimals.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace parvel {
namespace {

// Extracts the leading number's characters as ASCII; empty when there is none.
std::string leadingNumber(QStringView text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  std::string out;
  qsizetype j = i;
  if (j < n && (text[j] == u'+' || text[j] == u'-')) {
    if (text[j] == u'-') out.push_back('-');
    ++j;
  }
  bool digits = false;
  while (j < n && text[j] >= u'0' && text[j] <= u'9') { out.push_back(char(text[j].unicode())); ++j; digits = true; }
  if (j < n && text[j] == u'.') {
    std::string frac = ".";
    qsizetype k = j + 1;
    while (k < n && text[k] >= u'0' && text[k] <= u'9') { frac.push_back(char(text[k].unicode())); ++k; }
    // A fraction is kept only when digits stand on one side of the point, so a lone "." is no
    // number, while "5." and ".5" are.
    if (frac.size() > 1 || digits) {
      if (frac.size() > 1) digits = true;
      out += frac;
      j = k;
    }
  }
  if (!digits) return {};
  // An exponent counts only when it is complete (e, optional sign, digits).
  if (j < n && (text[j] == u'e' || text[j] == u'E')) {
    std::string exp = "e";
    qsizetype k = j + 1;
    if (k < n && (text[k] == u'+' || text[k] == u'-')) { exp.push_back(char(text[k].unicode())); ++k; }
    qsizetype start = k;
    while (k < n && text[k] >= u'0' && text[k] <= u'9') { exp.push_back(char(text[k].unicode())); ++k; }
    // An incomplete exponent is left off: "2e" and "2e+" both give "2".
    if (k > start) out += exp;
  }
  return out;
}

template <typename T>
T parseLeading(QStringView text) {
  const std::string s = leadingNumber(text);
  if (s.empty()) return T(0);
  T value = 0;
  const char* first = s.data();
  if (*first == '-' && s.size() > 1 && s[1] == '.') {
    // from_chars accepts neither a leading '+' nor "-.5"; rewrite as -0.5.
    std::string fixed = "-0" + s.substr(1);
    auto r = std::from_chars(fixed.data(), fixed.data() + fixed.size(), value);
    // A value out of range for the type gives 0, the same as text with no number.
    if (r.ec == std::errc::result_out_of_range) return T(0);
    return value;
  }
  // A bare leading point gets a 0 in front: ".5" becomes "0.5" before parsing.
  std::string fixed = (*first == '.') ? "0" + s : s;
  auto r = std::from_chars(fixed.data(), fixed.data() + fixed.size(), value);
  if (r.ec == std::errc::result_out_of_range) return T(0);
  return value;
}

// As printf's "%.*g" writes it (to_chars is specified to match), without
// printf's cost: grids of a hundred thousand records write millions.
QString shortestWithDigits(double value, int digits) {
  // Negative zero also compares equal to 0 and is written as "0".
  if (value == 0) return QStringLiteral("0");
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  if (r.ec != std::errc()) {
    // If to_chars fails, printf produces the same form instead.
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    return QString::fromLatin1(buf);
  }
  return QString::fromLatin1(buf, r.ptr - buf);
}

}  // namespace

double numberOf(QStringView text) { return parseLeading<double>(text); }
float numberOfF(QStringView text) { return parseLeading<float>(text); }

QString toText(double value) { return shortestWithDigits(value, 13); }
QString toTextF(float value) { return shortestWithDigits(double(value), 6); }

QString toFixed(double value, int decimals) {
  // Negative decimal counts are treated as 0.
  if (decimals < 0) decimals = 0;
  const double scale = std::pow(10.0, decimals);
  const double magnitude = std::fabs(value) + 1e-12;
  // The magnitude is rounded and the sign added afterwards. For example, 2.675 with 2 decimals is
  // stored slightly below 2.675, yet the 1e-12 nudge gives 268 units and "2.68". A value of -0.001
  // rounds to 0 units and prints "0.00", with no minus sign.
  const double units = std::floor(magnitude * scale + 0.5);
  QString text = QString::number(units / scale, 'f', decimals);
  if (value < 0 && units != 0) text.prepend(u'-');
  return text;
}

}  // namespace parvel
