#pragma once
// The field a density or diameter layout aims at, built from its zone table:
// coverage in percent (laser) or diameter in mm (smart) at every point of the
// zone, in zone coordinates (X from the light-entry edge, Y from the bottom
// plate edge). See placement.md beside this file for the model.
#include <vector>

#include "layout/density/zone_table.h"

namespace parvel {

// How a row varies between two filled cells along X.
enum class Transition { Linear = 0, Curve1 = 1, Curve2 = 2 };

struct TransitionShape {
  Transition kind = Transition::Linear;
  double c1 = 1, c3 = 1;
  int c2 = 1;
  // 0 at t = 0, 1 at t = 1, monotone between.
  double operator()(double t) const;
};

class TargetField {
 public:
  // False (with *why) when the table holds no usable row or X length.
  bool build(const ZoneTable& table, const TransitionShape& shape, QString* why = nullptr);

  double value(double x, double y) const;

  // The field along one line X = x: every row's value there computed once,
  // so the values at many Y cost a look-up between two rows each.
  class Section {
   public:
    double value(double y) const;

   private:
    friend class TargetField;
    const TargetField* field_ = nullptr;
    std::vector<double> rowValues_;
  };
  Section section(double x) const;
  double length() const { return length_; }
  double width() const { return width_; }
  // The largest and smallest value at any node of the rows.
  double maximum() const { return maximum_; }
  double minimum() const { return minimum_; }

 private:
  struct Knot {
    double x, v;
  };
  struct Row {
    double y;
    std::vector<Knot> knots;  // ascending x
    double darkEnd = 0;       // below it the row follows the common profile
  };
  double common(double x) const;
  double rowValue(const Row& row, double x) const;

  std::vector<Row> rows_;  // ascending y
  TransitionShape shape_;
  double near_ = 0, far_ = 0;
  double length_ = 0, width_ = 0, maximum_ = 0, minimum_ = 0;
};

// Coverage (percent of the uncovered area) to the fraction of the plate the
// dots cover, and back.
inline double coveredFraction(double coveragePercent) {
  const double c = coveragePercent / 100.0;
  return c / (1.0 + c);
}
inline double coveragePercent(double fraction) { return 100.0 * fraction / (1.0 - fraction); }

}  // namespace parvel
