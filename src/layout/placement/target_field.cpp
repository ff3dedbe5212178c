/*
 * Turns a zone table into a field of values over the zone. build reads node X positions from row 0
 * and one row of knots from each row with a filled Y label. It adds a far-end knot to each row
 * and, when a dark zone is set, a knot that follows the common light-entry profile. value
 * interpolates along X inside a row through the transition shape, then linearly in Y between the
 * two nearest rows. section computes every row once at one X, so repeated Y queries skip that
 * step. After a failed build, value returns 0.
 */
#include "target_field.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace parvel {
namespace {

// Coefficients outside these bounds would make the curve a step.
double exponent(double c) { return std::isfinite(c) && c > 0.05 ? std::min(c, 20.0) : 1.0; }

struct Cell {
  bool filled;
  double value;
};

// Blank text is unfilled; other text counts as filled only when numberOf gives a finite number.
Cell cellNumber(const ZoneTable& table, int row, int column) {
  const QString text = table.text(row, column).trimmed();
  if (text.isEmpty()) return {false, 0};
  const double v = numberOf(text);
  return {std::isfinite(v), v};
}

}  // namespace

// Example for Curve1 with c1 = 2 at t = 0.5: t^c1 = 0.25, so c2 = 1 gives 0.25 and c2 = 2 gives 1
// - 0.75^2 = 0.4375, an earlier rise.
double TransitionShape::operator()(double t) const {
  // Positions outside the span, such as values beyond a row's last knot, take the end values.
  t = std::clamp(t, 0.0, 1.0);
  if (kind == Transition::Linear) return t;
  // Curve 1: the power t^c1 rises late, the complement power of order c2
  // brings the rise forward; curve 2 shapes the whole again by the power c3.
  const double order = std::clamp(c2, 1, 20);
  double v = 1.0 - std::pow(1.0 - std::pow(t, exponent(c1)), order);
  if (kind == Transition::Curve2) v = std::pow(v, exponent(c3));
  return v;
}

bool TargetField::build(const ZoneTable& table, const TransitionShape& shape, QString* why) {
  rows_.clear();
  shape_ = shape;
  const int R = table.rowCount(), C = table.columnCount();
  auto fail = [&](const QString& text) {
    if (why) *why = text;
    rows_.clear();
    return false;
  };
  // The length comes from the last column of row 0 and the width from the first column of row 1.
  if (R < 2 || C < 2) return fail(QStringLiteral("表格至少需要两行两列。"));
  length_ = numberOf(table.text(0, C - 1));
  width_ = numberOf(table.text(1, 0));
  if (!(length_ > kTolerance) || !(width_ > kTolerance))
    return fail(QStringLiteral("表格中的X轴向长度或Y轴向宽度不大于0。"));
  const Cell far = cellNumber(table, 1, C - 1);
  if (!far.filled) return fail(QStringLiteral("表格末端单元格(1, %1)为空。").arg(C - 1));
  // With at least three rows this reads row 2, column 1; with only two rows it falls back to row
  // 1.
  const Cell near = cellNumber(table, 2 < R ? 2 : 1, 1);

  // -1 marks value columns whose X header is unusable; column 0 holds the Y labels and is never a
  // node.
  std::vector<double> nodeX(std::size_t(C), -1.0);
  for (int c = 1; c < C; ++c) {
    const Cell x = cellNumber(table, 0, c);
    if (x.filled) nodeX[std::size_t(c)] = x.value;
  }
  // The first and last value columns are pinned to 0 and the full length, whatever their header
  // says.
  nodeX[1] = 0;
  nodeX[std::size_t(C - 1)] = length_;
  // The dark-zone end is column 2's header, used only with more than three columns and strictly
  // inside (0, length); otherwise 0 switches it off.
  const Cell darkCell = C > 3 ? cellNumber(table, 0, 2) : Cell{false, 0};
  const double dark = darkCell.filled && darkCell.value > kTolerance && darkCell.value < length_
                          ? darkCell.value
                          : 0.0;
  // The light-entry profile every row's dark zone follows: from the top LED
  // value at the edge to the far-end value, through the transition.
  near_ = near.filled ? near.value : far.value;
  far_ = far.value;

  maximum_ = -HUGE_VAL;
  minimum_ = HUGE_VAL;
  for (int r = 1; r < R; ++r) {
    const Cell y = cellNumber(table, r, 0);
    if (!y.filled) continue;
    Row row{y.value, {}};
    for (int c = 1; c < C; ++c) {
      const Cell v = cellNumber(table, r, c);
      const double x = nodeX[std::size_t(c)];
      if (!v.filled || x < 0 || x > length_) continue;
      if (!row.knots.empty() && x <= row.knots.back().x) continue;  // X must ascend
      row.knots.push_back({x, v.value});
    }
    if (row.knots.empty()) continue;
    // Each row is extended to the far end with the far cell's value, so lookups past the last
    // filled cell are defined.
    if (row.knots.back().x < length_) row.knots.push_back({length_, far.value});
    // A row with nothing filled inside the dark zone keeps its offset from
    // the common profile there, so the LED pattern of column 1 holds.
    if (dark > 0 && row.knots.size() >= 2 && row.knots[0].x == 0 && row.knots[1].x > dark) {
      const double v = row.knots[0].v + common(dark) - common(0);
      row.knots.insert(row.knots.begin() + 1, Knot{dark, v});
      row.darkEnd = dark;
    }
    for (const Knot& k : row.knots) {
      maximum_ = std::max(maximum_, k.v);
      minimum_ = std::min(minimum_, k.v);
    }
    rows_.push_back(std::move(row));
  }
  if (rows_.empty()) return fail(QStringLiteral("表格中没有可用的数据行。"));
  // rowValue and value use binary search by Y, so rows must ascend; stable_sort keeps rows with
  // equal Y in table order.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
  return true;
}

// This gives near_ at x = 0 and far_ at the full length, shaped between them by the same
// transition.
double TargetField::common(double x) const {
  return near_ + (far_ - near_) * shape_(x / length_);
}

double TargetField::rowValue(const Row& row, double x) const {
  const std::vector<Knot>& k = row.knots;
  // Inside the dark zone, the row's first value is raised by how far the common profile has risen
  // since x = 0.
  if (x < row.darkEnd && x > 0) return k.front().v + common(x) - common(0);
  if (x <= k.front().x) return k.front().v;
  if (x >= k.back().x) return k.back().v;
  // Here x lies strictly between the first and last knot, so both next and the knot before it
  // exist.
  const auto next = std::upper_bound(k.begin(), k.end(), x, [](double v, const Knot& n) { return v < n.x; });
  const Knot& b = *next;
  const Knot& a = *(next - 1);
  return a.v + (b.v - a.v) * shape_((x - a.x) / (b.x - a.x));
}

TargetField::Section TargetField::section(double x) const {
  Section s;
  s.field_ = this;
  s.rowValues_.reserve(rows_.size());
  for (const Row& row : rows_) s.rowValues_.push_back(rowValue(row, x));
  return s;
}

double TargetField::Section::value(double y) const {
  const std::vector<Row>& rows = field_->rows_;
  if (rows.empty()) return 0;
  if (y <= rows.front().y) return rowValues_.front();
  if (y >= rows.back().y) return rowValues_.back();
  const auto next = std::upper_bound(rows.begin(), rows.end(), y, [](double v, const Row& r) { return v < r.y; });
  const std::size_t b = std::size_t(next - rows.begin());
  const double t = (y - rows[b - 1].y) / (rows[b].y - rows[b - 1].y);
  return rowValues_[b - 1] * (1 - t) + rowValues_[b] * t;
}

// Between rows the blend is linear in Y, not shaped. Above the last row or below the first, that
// row's values hold.
double TargetField::value(double x, double y) const {
  if (rows_.empty()) return 0;
  if (y <= rows_.front().y) return rowValue(rows_.front(), x);
  if (y >= rows_.back().y) return rowValue(rows_.back(), x);
  const auto next =
      std::upper_bound(rows_.begin(), rows_.end(), y, [](double v, const Row& r) { return v < r.y; });
  const Row& b = *next;
  const Row& a = *(next - 1);
  const double t = (y - a.y) / (b.y - a.y);
  return rowValue(a, x) * (1 - t) + rowValue(b, x) * t;
}

}  // namespace parvel
