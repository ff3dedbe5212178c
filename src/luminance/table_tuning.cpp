/*
 * Searches for a table whose predicted luminance is more even than the given one. tuneTable turns
 * each body cell that has a row Y and a column X inside the zone into a node, fills blank cells
 * from the target field and clamps them to the setup's limits. It then climbs a score in two
 * stages: whole-table moves toward the mean of the thirteen readings, then single-node steps that
 * shrink. Each trial is written into a working copy and predicted, and the final table is checked
 * on a 400-cell raster, falling back to the original if it measures worse.
 */
#include "table_tuning.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "layout/density/smart_layout_window.h"

namespace parvel {
namespace {

struct Node {
  int row, column;
  double x, y;
  double value;
};

struct Score {
  double thirteen = 0;  // must never fall
  double blend = 0;     // what the search climbs
  // The thirteen-point figure must not fall (within 1e-12) and the blend must rise by more than
  // 1e-9, so a tie in blend never replaces the best.
  bool better(const Score& o) const { return thirteen >= o.thirteen - 1e-12 && blend > o.blend + 1e-9; }
};

// The thirteen points first; the map's evenness inside them breaks ties, so
// the search also smooths between the points.
Score scoreOf(const LuminanceMap& map) {
  Score s;
  const Uniformity u = measureUniformity(map);
  s.thirteen = u.thirteenPoint;
  // The outer twelfth is dropped on each side: for a 240 mm length, only cell centres from X 20 to
  // 220 count.
  const double x0 = map.length() / 12, x1 = map.length() * 11 / 12;
  const double y0 = map.width() / 12, y1 = map.width() * 11 / 12;
  double low = HUGE_VAL, high = 0;
  for (int j = 0; j < map.rows; ++j) {
    const double y = (j + 0.5) * map.cell;
    if (y < y0 || y > y1) continue;
    for (int i = 0; i < map.columns; ++i) {
      const double x = (i + 0.5) * map.cell;
      if (x < x0 || x > x1) continue;
      low = std::min(low, double(map.at(i, j)));
      high = std::max(high, double(map.at(i, j)));
    }
  }
  const double inner = high > 0 ? low / high : 0;
  // Weights 1, 0.5 and 0.25: thirteen 0.80, nine 0.85 and inner 0.70 give 0.80 + 0.425 + 0.175 =
  // 1.4.
  s.blend = u.thirteenPoint + 0.5 * u.ninePoint + 0.25 * inner;
  return s;
}

// Rounds to the table's decimals: rounded(12.345, 1) gives 12.3.
double rounded(double v, int decimals) {
  const double k = std::pow(10.0, decimals);
  return std::round(v * k) / k;
}

}  // namespace

TableTuning tuneTable(const ZoneTable& original, const TuningSetup& setup,
                      const std::function<bool(double done)>& progress) {
  TableTuning result;
  result.table = original;
  const int R = original.rowCount(), C = original.columnCount();
  // Predicted at 400 cells regardless of setup.cellsAlong, so that before and the final check
  // share one fineness.
  const Prediction first = predictTable(setup.coverageOf, original, setup.optics, 400);
  if (!first.why.isEmpty()) {
    result.why = first.why;
    return result;
  }
  result.before = result.after = first.uniformity;

  // The nodes: every body cell with a place in X and Y.
  const double length = numberOf(original.text(0, C - 1));
  TargetField field;
  field.build(original, TransitionShape{}, nullptr);
  std::vector<Node> nodes;
  ZoneTable work = original;
  for (int r = 1; r < R; ++r) {
    const QString yText = original.text(r, 0).trimmed();
    if (yText.isEmpty()) continue;
    for (int c = 1; c < C; ++c) {
      // Column 1 sits at X 0 whatever its header says.
      const QString xText = c == 1 ? QStringLiteral("0") : original.text(0, c).trimmed();
      if (xText.isEmpty()) continue;
      const double x = numberOf(xText);
      if (x < 0 || x > length) continue;
      const QString v = original.text(r, c).trimmed();
      const double value = v.isEmpty() ? field.value(x, numberOf(yText)) : numberOf(v);
      const CellLimits lim = setup.limits(x);
      nodes.push_back({r, c, x, numberOf(yText), std::clamp(value, lim.low, lim.high)});
    }
  }
  result.cellsTuned = int(nodes.size());
  if (nodes.empty()) {
    result.why = QStringLiteral("表格中没有可调的单元格。");
    return result;
  }

  // Coverage is moved by a factor on the covered share; a diameter by its
  // square root, as a dot's area goes with the square of its diameter.
  auto moved = [&](const Node& n, double factor) {
    double v = n.value;
    if (setup.kind == ZoneTableKind::Density) {
      // Coverage is capped at 0.999, so a large factor never asks for full cover.
      const double f = std::min(coveredFraction(v) * factor, 0.999);
      v = coveragePercent(f);
    } else {
      // A diameter 0.5 with factor 1.21 becomes 0.55, before limits and rounding.
      v *= std::sqrt(factor);
    }
    const CellLimits lim = setup.limits(n.x);
    return rounded(std::clamp(v, lim.low, lim.high), setup.decimals);
  };
  auto write = [&](ZoneTable& t, const std::vector<Node>& ns) {
    for (const Node& n : ns) t.setText(n.row, n.column, toFixed(n.value, setup.decimals));
  };
  auto evaluate = [&](const std::vector<Node>& ns, Prediction* out = nullptr) {
    // Every node is rewritten for each trial, so no earlier trial's values survive in the working
    // copy; cells that are not nodes keep the original text.
    write(work, ns);
    ++result.predictions;
    const Prediction p = predictTable(setup.coverageOf, work, setup.optics, setup.cellsAlong);
    if (out) *out = p;
    // A table with no map scores zero on both parts.
    return p.why.isEmpty() ? scoreOf(p.map) : Score{};
  };
  auto stop = [&](double done) {
    if (progress && !progress(std::min(done, 1.0))) result.cancelled = true;
    // Also stops once the prediction budget is spent.
    return result.cancelled || result.predictions >= setup.maxPredictions;
  };

  // The starting point is the table as it stands: nothing found below may
  // score under it.
  std::vector<Node> best = nodes;
  for (Node& n : best) n.value = rounded(n.value, setup.decimals);
  Prediction bestPrediction;
  // bestPrediction is the map stage 1 aims from; stage 2 never updates it.
  Score bestScore = evaluate(best, &bestPrediction);
  const Score originalScore = [&] {
    ++result.predictions;
    const Prediction p = predictTable(setup.coverageOf, original, setup.optics, setup.cellsAlong);
    return scoreOf(p.map);
  }();
  // filledBetter decides whether best is written back at the end; it turns false when the table as
  // given outscores the filled start, and true again once a trial beats that bar.
  bool filledBetter = true;
  if (originalScore.blend > bestScore.blend || originalScore.thirteen > bestScore.thirteen) {
    // Filling and rounding the cells made it worse: start from the table.
    filledBetter = false;
    bestScore = originalScore;
  }

  // 1. All nodes at once toward the mean of the thirteen readings: dim
  //    places get more dots, bright ones fewer. Damped until it helps.
  std::vector<Node> trial;
  const double dampings[] = {1.0, 0.6, 0.35, 0.2};
  // d picks the damping: each failure moves to a weaker one, each success keeps it, and 40 rounds
  // bound the loop.
  for (int d = 0, rounds = 0; d < 4 && rounds < 40; ++rounds) {
    if (stop(0.5 * result.predictions / setup.maxPredictions)) break;
    const LuminanceMap& map = bestPrediction.map;
    if (map.value.empty()) break;
    std::vector<double> readings;
    for (const MeasuringPoint& p : thirteenPoints(map.length(), map.width())) readings.push_back(meterReading(map, p));
    double target = 0;
    for (double r : readings) target += r;
    target /= double(readings.size());
    trial = best;
    for (Node& n : trial) {
      // The node's place is kept one cell in from the edges before the meter reads there.
      const MeasuringPoint at{std::clamp(n.x, map.cell, map.length() - map.cell),
                              std::clamp(n.y, map.cell, map.width() - map.cell)};
      // Reads over a 2-cell spot. A node at half the target gets factor 2 with damping 1, and
      // about 1.52 with damping 0.6.
      const double here = meterReading(map, at, 2 * map.cell);
      // Nodes with no light where they sit are left as they are.
      if (here > 0) n.value = moved(n, std::pow(target / here, dampings[d]));
    }
    Prediction p;
    const Score s = evaluate(trial, &p);
    if (s.better(bestScore)) {
      // Keep the stride while it helps.
      best = trial;
      bestScore = s;
      bestPrediction = p;
      filledBetter = true;
    } else {
      ++d;
    }
  }

  // 2. One node at a time up or down, the step shrinking when no move helps.
  for (double step = 1.3; step > 1.02 && !result.cancelled; step = std::sqrt(step)) {
    // Steps run 1.3, 1.14, 1.068 and 1.033; the next root, 1.017, ends the stage. At each step,
    // passes over all nodes repeat while any move is kept.
    bool improved = true;
    while (improved) {
      improved = false;
      for (std::size_t k = 0; k < best.size(); ++k) {
        if (stop(0.3 + 0.7 * result.predictions / setup.maxPredictions)) break;
        for (double factor : {step, 1 / step}) {
          trial = best;
          trial[k].value = moved(best[k], factor);
          // Rounding can cancel a small move; such trials cost no prediction.
          if (trial[k].value == best[k].value) continue;
          const Score s = evaluate(trial);
          if (s.better(bestScore)) {
            best = trial;
            bestScore = s;
            improved = true;
            filledBetter = true;
            // The first direction that helps wins; the other is not tried for this node in this
            // pass.
            break;
          }
        }
      }
      // The stop check inside only leaves the node loop; these checks leave the outer loops too.
      if (result.cancelled || result.predictions >= setup.maxPredictions) break;
    }
    if (result.cancelled || result.predictions >= setup.maxPredictions) break;
  }
  // Progress ends at 1 even on a cancel or a spent budget.
  if (progress) progress(1.0);

  if (filledBetter) {
    write(result.table, best);
    const Prediction after = predictTable(setup.coverageOf, result.table, setup.optics, 400);
    // The fine raster has the last word: never hand back a table that
    // measures worse than the one given.
    if (after.why.isEmpty() && after.uniformity.thirteenPoint >= result.before.thirteenPoint - 1e-9) {
      result.after = after.uniformity;
    } else {
      // If the fine raster has no map or measures worse, the original table and figures are
      // returned with no why set.
      result.table = original;
      result.after = result.before;
    }
  }
  return result;
}

// Millimetre targets mean dot diameters with three decimals, limited from the first diameter (or
// the largest, if that is smaller) up to the largest dot the X and Y pitches allow at that X.
// Otherwise the values are densities in percent with one decimal, limited by the density range
// from two form parameters, the same at every X.
TuningSetup tuningSetupFor(DensityLayoutForm& form, const PlateOptics& optics) {
  TuningSetup setup;
  setup.coverageOf = coverageOfTable(form);
  setup.optics = optics;
  if (form.targetUnit() == QLatin1String("mm")) {
    setup.kind = ZoneTableKind::Diameter;
    setup.decimals = 3;
    DotPitches pitches;
    pitches.x1 = numberOf(form.text(SmartLayoutWindow::kPitchX1));
    pitches.x2 = numberOf(form.text(SmartLayoutWindow::kPitchX2));
    pitches.y1 = numberOf(form.text(SmartLayoutWindow::kPitchY1));
    pitches.y2 = numberOf(form.text(SmartLayoutWindow::kPitchY2));
    const ZoneTable& table = form.table();
    const double length = numberOf(table.text(0, table.columnCount() - 1));
    const double smallest = numberOf(form.text(DensityLayoutForm::kDiameter1));
    setup.limits = [pitches, length, smallest](double x) {
      const double largest = std::min(pitches.atX(x, length), pitches.atY(x, length));
      return CellLimits{std::min(smallest, largest), largest};
    };
  } else {
    setup.kind = ZoneTableKind::Density;
    setup.decimals = 1;
    const DensityRange range = densityRange(float(form.params()[1]), float(form.params()[5]));
    setup.limits = [range](double) { return CellLimits{range.minimum * 100.0, range.maximum * 100.0}; };
  }
  return setup;
}

}  // namespace parvel
