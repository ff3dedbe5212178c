/*
 * Fits the plate model's extraction and absorption to nine meter readings. Each trial predicts the
 * luminance map from coverage and LEDs, reads it at the nine points, and scores the log misfit
 * after applying the best common scale. A three-vertex Nelder-Mead search over log extraction and
 * log absorption, capped at 200 iterations, picks the pair. The verdict grades the relative errors
 * of the fitted readings.
 */
#include "calibration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/numbers.h"
#include "uniformity.h"

namespace parvel {
namespace {

// Floor for absorption, so its logarithm stays finite during the search.
constexpr double kLeastAbsorption = 1e-7;

// readings are the model's unscaled values; scale multiplies them into meter units.
struct Trial {
  double misfit;
  double scale;
  std::vector<double> readings;
};

}  // namespace

Calibration calibrateOptics(const CoverageRaster& coverage, const LedRow& leds, const PlateOptics& start,
                            const std::vector<double>& measured) {
  Calibration fit;
  fit.optics = start;
  if (measured.size() != 9) {
    fit.why = QStringLiteral("需要九个测量值。");
    return fit;
  }
  for (double m : measured)
    if (!(m > 0) || !std::isfinite(m)) {
      fit.why = QStringLiteral("测量值必须都大于0。");
      return fit;
    }
  if (coverage.coverage.empty() || leds.y.empty()) {
    fit.why = QStringLiteral("设计没有网点区域或没有LED。");
    return fit;
  }
  const std::vector<MeasuringPoint> points = ninePoints(coverage.length(), coverage.width());

  // Misfit in logarithms: a reading 10 % off weighs the same wherever it is;
  // the scale (the LEDs' power and the meter's units) has a closed form.
  auto trial = [&](double logBeta, double logAlpha) {
    PlateOptics optics = start;
    optics.extraction = std::exp(logBeta);
    optics.absorption = std::exp(logAlpha);
    const LuminanceMap map = predictLuminance(coverage, leds, optics);
    Trial t{0, 0, {}};
    double offset = 0;
    for (std::size_t k = 0; k < 9; ++k) {
      // The floor keeps the logarithm finite when the model predicts zero at a point.
      const double r = std::max(meterReading(map, points[k]), 1e-300);
      t.readings.push_back(r);
      offset += std::log(measured[k]) - std::log(r);
    }
    // offset is the mean log ratio. If every measurement is twice its reading, offset = ln 2, the
    // scale is 2 and the misfit is 0.
    offset /= 9;
    for (std::size_t k = 0; k < 9; ++k) {
      const double e = std::log(t.readings[k]) + offset - std::log(measured[k]);
      t.misfit += e * e;
    }
    t.scale = std::exp(offset);
    return t;
  };

  // Nelder-Mead over log extraction and log absorption.
  using Point = std::array<double, 2>;
  std::array<Point, 3> simplex;
  // The start values are floored before taking logarithms. The other two vertices step by e in
  // extraction and by e^1.5 (about 4.5) in absorption.
  simplex[0] = {std::log(std::max(start.extraction, 1e-6)), std::log(std::max(start.absorption, kLeastAbsorption))};
  simplex[1] = {simplex[0][0] + 1.0, simplex[0][1]};
  simplex[2] = {simplex[0][0], simplex[0][1] + 1.5};
  std::array<double, 3> value;
  for (int k = 0; k < 3; ++k) value[std::size_t(k)] = trial(simplex[std::size_t(k)][0], simplex[std::size_t(k)][1]).misfit;
  for (int iteration = 0; iteration < 200; ++iteration) {
    std::array<int, 3> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return value[std::size_t(a)] < value[std::size_t(b)]; });
    const Point best = simplex[std::size_t(order[0])], mid = simplex[std::size_t(order[1])];
    const Point worst = simplex[std::size_t(order[2])];
    // The search stops only when the vertex values and the vertex spread have both collapsed.
    if (std::abs(value[std::size_t(order[2])] - value[std::size_t(order[0])]) < 1e-14 &&
        std::hypot(worst[0] - best[0], worst[1] - best[1]) < 1e-5)
      break;
    // along(t) moves from the centroid of the two better vertices toward the worst: -1 reflects,
    // -2 expands and 0.5 contracts inside.
    const Point centre = {(best[0] + mid[0]) / 2, (best[1] + mid[1]) / 2};
    auto along = [&](double t) {
      return Point{centre[0] + t * (worst[0] - centre[0]), centre[1] + t * (worst[1] - centre[1])};
    };
    // Absorption is clamped only for evaluation, so a stored vertex may lie below the floor; the
    // result clamps it again.
    auto f = [&](const Point& p) { return trial(p[0], std::max(p[1], std::log(kLeastAbsorption))).misfit; };
    const Point reflected = along(-1);
    const double fr = f(reflected);
    const std::size_t w = std::size_t(order[2]);
    if (fr < value[std::size_t(order[0])]) {
      const Point expanded = along(-2);
      const double fe = f(expanded);
      simplex[w] = fe < fr ? expanded : reflected;
      value[w] = std::min(fe, fr);
    } else if (fr < value[std::size_t(order[1])]) {
      simplex[w] = reflected;
      value[w] = fr;
    } else {
      const Point contracted = along(0.5);
      const double fc = f(contracted);
      if (fc < value[w]) {
        simplex[w] = contracted;
        value[w] = fc;
      } else {
        // Shrink: the two worse vertices move halfway toward the best one.
        for (int k : {order[1], order[2]}) {
          Point& p = simplex[std::size_t(k)];
          p = {(p[0] + best[0]) / 2, (p[1] + best[1]) / 2};
          value[std::size_t(k)] = f(p);
        }
      }
    }
  }
  const std::size_t bestIndex = std::size_t(std::min_element(value.begin(), value.end()) - value.begin());
  const double logAlpha = std::max(simplex[bestIndex][1], std::log(kLeastAbsorption));
  // The best vertex is run again to get its readings and scale, because value keeps only misfits.
  const Trial t = trial(simplex[bestIndex][0], logAlpha);
  fit.fitted = true;
  fit.optics.extraction = std::exp(simplex[bestIndex][0]);
  fit.optics.absorption = std::exp(logAlpha);
  fit.scale = t.scale;
  double sum = 0;
  for (std::size_t k = 0; k < 9; ++k) {
    fit.predicted.push_back(t.readings[k] * t.scale);
    // This is a relative error: predicted 105 against measured 100 gives 0.05.
    const double e = fit.predicted[k] / measured[k] - 1;
    sum += e * e;
    fit.worstError = std::max(fit.worstError, std::abs(e));
  }
  fit.rmsError = std::sqrt(sum / 9);
  return fit;
}

QString calibrationVerdict(const Calibration& fit) {
  if (!fit.fitted) return fit.why;
  const QString figures = QStringLiteral("拟合：出光强度%1/mm，吸收%2/mm；九点均方根偏差%3%，最大偏差%4%")
                              .arg(QString::number(fit.optics.extraction, 'g', 3),
                                   QString::number(fit.optics.absorption, 'g', 3), toFixed(fit.rmsError * 100, 1),
                                   toFixed(fit.worstError * 100, 1));
  // The grades depend on the worst point alone: up to 5 % is good, up to 15 % is fair, and
  // anything more is poor.
  if (fit.worstError <= 0.05) return figures + QStringLiteral("。拟合良好。");
  if (fit.worstError <= 0.15) return figures + QStringLiteral("。拟合尚可，预测仅供参考。");
  return figures + QStringLiteral("。拟合不佳：样板与设计可能不符，或测量位置有误。");
}

}  // namespace parvel
