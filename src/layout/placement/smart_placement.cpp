#include "smart_placement.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace parvel {
namespace {

constexpr double kMaxSmartDots = 200'000'000;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

struct Column {
  double x, pitch, first;
  long long rows;
};

}  // namespace

DotPlan planSmartField(const SmartFieldInput& in, const TargetField& diameters,
                       const PlacementProgress& progress) {
  DotPlan plan;
  const double L = in.length, W = in.width;
  plan.length = in.twoSided ? 2 * L : L;
  plan.width = W;
  const double x1 = in.pitchX1, x2 = in.pitchX2, y1 = in.pitchY1, y2 = in.pitchY2;
  if (!(std::min({x1, x2, y1, y2}) > kTolerance) || !std::isfinite(x1 + x2 + y1 + y2)) {
    plan.whyEmpty = QStringLiteral("X、Y间距必须大于0。");
    return plan;
  }
  if (!(L > kTolerance) || !(W > kTolerance)) {
    plan.whyEmpty = QStringLiteral("网点区域的长度和宽度必须大于0。");
    return plan;
  }
  if (L / std::min(x1, x2) * W / std::min(y1, y2) > kMaxSmartDots) {
    plan.whyEmpty = QStringLiteral("网点数超过%1个，请检查间距和网点区域。").arg(kMaxSmartDots, 0, 'f', 0);
    return plan;
  }

  // Columns: the first half a pitch in from the light-entry edge, each next
  // one a pitch further, the pitch taken where the step starts. Rows stand
  // symmetric about the zone's centre line: on it in aligned columns, half a
  // pitch off it in the staggered ones, so neighbouring columns line up
  // however the pitch changes.
  std::vector<Column> columns;
  for (double x = x1 / 2; x <= L - lerp(x1, x2, std::min(x / L, 1.0)) / 2 + 1e-9;) {
    const double py = lerp(y1, y2, x / L);
    const bool staggered = in.crossed && columns.size() % 2 == 1;
    const double reach = (W / 2 - py / 2) / py + 1e-9;  // in pitches from the centre line
    Column c{x, py, 0, 0};
    if (reach >= 0) {
      if (staggered) {
        const long long upper = (long long)std::floor(reach - 0.5);  // j + 1/2 <= reach
        c.rows = upper >= 0 ? 2 * (upper + 1) : 0;
        c.first = W / 2 - (double(upper) + 0.5) * py;
      } else {
        const long long upper = (long long)std::floor(reach);
        c.rows = 2 * upper + 1;
        c.first = W / 2 - double(upper) * py;
      }
    }
    columns.push_back(c);
    x += lerp(x1, x2, x / L);
  }

  // Dots that would overlap: the next one up the column, and the nearest
  // ones of the next column (and of the mirrored column at the far end).
  auto diameterAt = [&](double x, double y) { return diameters.value(x, y); };
  auto refuse = [&](double x, double y, double d, double distance) {
    plan.whyEmpty = QStringLiteral("网点在 X=%1, Y=%2 处重叠：直径%3大于网点间距%4，请调整表格中的直径或间距。")
                        .arg(toFixed(x, 3), toFixed(y, 3), toFixed(d, 3), toFixed(distance, 3));
  };
  // The check takes about as long as filling the plan: each half of the run.
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (progress && k % 64 == 0 && !progress(0.5 * double(k) / double(columns.size()))) return cancelPlan(plan), plan;
    const Column& c = columns[k];
    for (long long j = 0; j < c.rows; ++j) {
      const double y = c.first + double(j) * c.pitch;
      const double d = diameterAt(c.x, y);
      if (!(d > kTolerance) || !std::isfinite(d)) {
        plan.whyEmpty = QStringLiteral("X=%1, Y=%2 处的网点直径不大于0，请检查表格。").arg(toFixed(c.x, 3), toFixed(y, 3));
        return plan;
      }
      if (j + 1 < c.rows) {
        const double up = diameterAt(c.x, y + c.pitch);
        if ((d + up) / 2 > c.pitch) return refuse(c.x, y, std::max(d, up), c.pitch), plan;
      }
      auto against = [&](double nx, double ny) {
        const double distance = std::hypot(nx - c.x, ny - y);
        const double other = diameterAt(nx <= L ? nx : 2 * L - nx, ny);
        return (d + other) / 2 > distance ? distance : -1.0;
      };
      if (k + 1 < columns.size()) {
        const Column& n = columns[k + 1];
        const long long near = (long long)std::floor((y - n.first) / n.pitch);
        for (long long m = std::max(0LL, near); m <= std::min(n.rows - 1, near + 1); ++m) {
          const double dist = against(n.x, n.first + double(m) * n.pitch);
          if (dist >= 0) return refuse(c.x, y, d, dist), plan;
        }
      } else if (in.twoSided) {
        const double dist = against(2 * L - c.x, y);
        if (dist >= 0) return refuse(c.x, y, d, dist), plan;
      }
    }
  }

  long long total = 0;
  for (const Column& c : columns) total += std::max(0LL, c.rows) * (in.twoSided ? 2 : 1);
  plan.x.reserve(std::size_t(total));
  plan.y.reserve(std::size_t(total));
  plan.diameter.reserve(std::size_t(total));
  for (int side = 0; side < (in.twoSided ? 2 : 1); ++side)
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const Column& c = columns[k];
      if (progress && k % 64 == 0 &&
          !progress(0.5 + 0.5 * (double(side) + double(k) / double(columns.size())) / (in.twoSided ? 2 : 1)))
        return cancelPlan(plan), plan;
      for (long long j = 0; j < c.rows; ++j) {
        const double y = c.first + double(j) * c.pitch;
        plan.x.push_back(side == 0 ? c.x : 2 * L - c.x);
        plan.y.push_back(y);
        plan.diameter.push_back(float(diameterAt(c.x, y)));
      }
    }
  if (progress && !progress(1.0)) return cancelPlan(plan), plan;
  if (plan.count() == 0) plan.whyEmpty = QStringLiteral("网点区域内放不下任何网点。");
  return plan;
}

}  // namespace parvel
