#pragma once
// The system's number conventions: the number of a text, the 1e-7 tolerance
// and the two ways of writing a number as text.
#include <QString>
#include <QStringView>

namespace parvel {

inline constexpr double kTolerance = 1e-7;

// Longest decimal number at the start of the text, leading blanks skipped;
// 0 when the text starts with no number.
double numberOf(QStringView text);
// The same number read as a 32-bit float (parsed straight to float, so "0.05"
// is the float nearest 0.05).
float numberOfF(QStringView text);

// a counts as above b when a - b > 1e-7.
inline bool isAbove(double a, double b) { return a - b > kTolerance; }
// a counts as zero when |a| <= 1e-7.
inline bool isZero(double a) { return a <= kTolerance && a >= -kTolerance; }

// Shortest text with at most 13 significant digits ("T" form).
QString toText(double value);
// Shortest text with at most 6 significant digits, for a 32-bit float.
QString toTextF(float value);
// Exactly `decimals` decimals, halves away from zero after adding 1e-12 to the
// magnitude; no point for 0 decimals ("F2", "F3" forms).
QString toFixed(double value, int decimals);

}  // namespace parvel
