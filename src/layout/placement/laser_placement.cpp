#include "laser_placement.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace parvel {
namespace {

constexpr double kPi = 3.14159265358979323846;
// More dots than this are refused before any is placed.
constexpr double kMaxLaserDots = 200'000'000;

struct Geometry {
  double d, r, D, a, L, W;  // diameter, radius, least centre distance, dot area, zone
};

// No coverage, or a nonsensical negative one, places nothing.
double fractionAt(const TargetField::Section& s, double y) {
  const double c = s.value(y);
  return c > 0 ? std::clamp(coveredFraction(c), 0.0, 1.0) : 0.0;
}

// ---- Random arrangement -------------------------------------------------

class BlockPlacer {
 public:
  BlockPlacer(const Geometry& g, DotPlan& plan, int blocksX, double side)
      : g_(g), plan_(plan), bx_(blocksX), S_(side), D2_(g.D * g.D - 1e-12) {}

  // Where the dots of every block start in the plan, block by block.
  std::vector<std::uint32_t> starts;

  bool freeAt(double x, double y, int ix, int iy, std::size_t ownFirst) const {
    if (x < g_.r || y < g_.r || x > g_.L - g_.r || y > g_.W - g_.r) return false;
    for (std::size_t k = ownFirst; k < plan_.count(); ++k)
      if (tooClose(k, x, y)) return false;
    // Blocks placed before this one that can hold a dot within D: the left
    // one and the three below.
    const bool nearLeft = x - ix * S_ < g_.D, nearBottom = y - iy * S_ < g_.D;
    const bool nearRight = (ix + 1) * S_ - x < g_.D;
    if (ix > 0 && nearLeft && !clearOf(iy * bx_ + ix - 1, x, y)) return false;
    if (iy > 0 && nearBottom) {
      if (!clearOf((iy - 1) * bx_ + ix, x, y)) return false;
      if (ix > 0 && nearLeft && !clearOf((iy - 1) * bx_ + ix - 1, x, y)) return false;
      if (ix + 1 < bx_ && nearRight && !clearOf((iy - 1) * bx_ + ix + 1, x, y)) return false;
    }
    return true;
  }

  // Places `count` dots of the tile (turned by `symmetry`) into block (ix, iy);
  // dots that meet a neighbour move to a free place of the same block.
  // Returns how many could not be placed anywhere.
  int place(const Tile& tile, int count, int symmetry, int ix, int iy, std::mt19937& random) {
    const std::size_t first = plan_.count();
    const double u = S_ / 9.0;
    int lost = 0;
    for (int i = 0; i < count; ++i) {
      const bool fromTile = i < int(tile.size());
      double tx = fromTile ? tile[std::size_t(i)].x : 4.5, ty = fromTile ? tile[std::size_t(i)].y : 4.5;
      if (symmetry & 1) tx = 9 - tx;
      if (symmetry & 2) ty = 9 - ty;
      if (symmetry & 4) std::swap(tx, ty);
      const double x = ix * S_ + tx * u, y = iy * S_ + ty * u;
      if (fromTile && freeAt(x, y, ix, iy, first)) {
        push(x, y);
        continue;
      }
      if (!relocate(ix, iy, first, random)) ++lost;
    }
    return lost;
  }

 private:
  bool tooClose(std::size_t k, double x, double y) const {
    const double dx = plan_.x[k] - x, dy = plan_.y[k] - y;
    return dx * dx + dy * dy < D2_;
  }
  bool clearOf(int block, double x, double y) const {
    for (std::uint32_t k = starts[std::size_t(block)]; k < starts[std::size_t(block) + 1]; ++k)
      if (tooClose(k, x, y)) return false;
    return true;
  }
  void push(double x, double y) {
    plan_.x.push_back(x);
    plan_.y.push_back(y);
  }
  bool relocate(int ix, int iy, std::size_t first, std::mt19937& random) {
    std::uniform_real_distribution<double> along(0.0, S_);
    for (int attempt = 0; attempt < 300; ++attempt) {
      const double x = ix * S_ + along(random), y = iy * S_ + along(random);
      if (freeAt(x, y, ix, iy, first)) {
        push(x, y);
        return true;
      }
    }
    // A crowded block: scan it finely for the last free places.
    const double step = S_ / 90.0;
    for (double sy = step / 2; sy < S_; sy += step)
      for (double sx = step / 2; sx < S_; sx += step)
        if (freeAt(ix * S_ + sx, iy * S_ + sy, ix, iy, first)) {
          push(ix * S_ + sx, iy * S_ + sy);
          return true;
        }
    return false;
  }

  const Geometry& g_;
  DotPlan& plan_;
  int bx_;
  double S_, D2_;
};

void planRandom(const Geometry& g, double S, const TargetField& field, GroupTiles& tiles, std::mt19937& random,
                DotPlan& plan, const PlacementProgress& progress) {
  const int bx = std::max(1, int(std::lround(g.L / S))), by = std::max(1, int(std::lround(g.W / S)));
  const double blockArea = S * S;
  BlockPlacer placer(g, plan, bx, S);
  placer.starts.assign(std::size_t(bx) * std::size_t(by) + 1, 0);
  std::uniform_int_distribution<int> symmetry(0, 7);
  // Each block's target is the mean of 3 x 3 samples; the three sample lines
  // of every block column are computed once.
  std::vector<TargetField::Section> sections;
  for (int ix = 0; ix < bx; ++ix)
    for (int sx = 0; sx < 3; ++sx) sections.push_back(field.section((ix + (sx + 0.5) / 3) * S));
  double carry = 0;
  for (int iy = 0; iy < by; ++iy) {
    if (progress && iy % 16 == 0 && !progress(double(iy) / by)) return cancelPlan(plan);
    // Rows run left to right so each block only meets blocks already placed;
    // the carried rounding starts over on no row: it runs through the zone.
    for (int ix = 0; ix < bx; ++ix) {
      double f = 0;
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx)
          f += fractionAt(sections[std::size_t(ix * 3 + sx)], (iy + (sy + 0.5) / 3) * S);
      const double wanted = f / 9 * blockArea / g.a + carry;
      const int count = std::clamp(int(std::lround(wanted)), 0, kMaxTileDots);
      const int lost = placer.place(tiles.pick(count, random), count, symmetry(random), ix, iy, random);
      carry = wanted - (count - lost);
      placer.starts[std::size_t(iy) * std::size_t(bx) + std::size_t(ix) + 1] = std::uint32_t(plan.count());
    }
  }
}

// ---- Uniform arrangement ------------------------------------------------

// Positions where the running phase ∫ density passes k + offset, for a
// density sampled on [0, extent] at `step`; kept at least `least` apart and
// within [margin, extent - margin].
template <class Density>
std::vector<double> phasePositions(double extent, double step, double offset, double least, double margin,
                                   Density density) {
  std::vector<double> out;
  const int steps = std::max(1, int(std::ceil(extent / step)));
  const double h = extent / steps;
  double phase = 0, next = offset;
  double previous = density(0.0);
  for (int i = 0; i < steps; ++i) {
    const double current = density((i + 1) * h);
    const double grown = (previous + current) / 2 * h;
    while (phase + grown >= next) {
      double pos = i * h + (grown > 0 ? (next - phase) / grown * h : 0);
      pos = std::max(pos, margin);
      if (!out.empty()) pos = std::max(pos, out.back() + least);
      if (pos > extent - margin) break;
      out.push_back(pos);
      next += 1;
    }
    phase += grown;
    previous = current;
  }
  return out;
}

void planUniform(const Geometry& g, const LaserFieldInput& in, const TargetField& field, std::mt19937& random,
                 DotPlan& plan, const PlacementProgress& progress) {
  // Crossed columns are packed as a triangular lattice (column pitch √3/2 of
  // the row pitch), vertical ones as a square one. A column never comes
  // nearer than D to the next, nor a dot to the next in its column, so the
  // gap holds whatever the jitter below does within the free space.
  const double shape = in.crossed ? std::sqrt(std::sqrt(3.0) / 2) : 1.0;
  const int samples = std::clamp(int(g.W / 0.25), 16, 256);
  auto meanFraction = [&](double x) {
    const TargetField::Section section = field.section(x);
    double f = 0;
    for (int j = 0; j < samples; ++j) f += fractionAt(section, (j + 0.5) * g.W / samples);
    return std::max(f / samples, 1e-9);
  };
  auto columnDensity = [&](double x) {
    return 1.0 / std::max(g.D, shape * std::sqrt(g.a / meanFraction(x)));
  };
  const double stepX = std::clamp(g.L / 20000, g.D / 8, 0.1);
  const std::vector<double> columns = phasePositions(g.L, stepX, 0.5, g.D, g.r, columnDensity);
  const std::size_t N = columns.size();

  const double t = in.irregular ? (10.0 - std::clamp(double(in.uniformity), 1.0, 10.0)) / 9.0 : 0.0;
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double stepY = std::clamp(g.W / 4000, g.D / 8, 0.1);
  for (std::size_t k = 0; k < N; ++k) {
    if (progress && k % 64 == 0 && !progress(double(k) / double(N))) return cancelPlan(plan);
    const double x = columns[k];
    const double left = k > 0 ? (x - columns[k - 1]) / 2 : x;
    const double right = k + 1 < N ? (columns[k + 1] - x) / 2 : g.L - x;
    const double strip = left + right;
    const TargetField::Section section = field.section(x);
    auto rowDensity = [&](double y) { return 1.0 / std::max(g.D, g.a / (fractionAt(section, y) * strip)); };
    const double offset = in.crossed && k % 2 == 1 ? 1.0 : 0.5;
    const std::vector<double> rows = phasePositions(g.W, stepY, offset, g.D, g.r, rowDensity);
    const double spareX = std::max(0.0, std::min(left, right) * 2 - g.D) / 2 * t;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      double px = x, py = rows[j];
      if (t > 0) {
        const double below = j > 0 ? rows[j] - rows[j - 1] : HUGE_VAL;
        const double above = j + 1 < rows.size() ? rows[j + 1] - rows[j] : HUGE_VAL;
        const double spareY = std::max(0.0, std::min(below, above) - g.D) / 2 * t;
        px = std::clamp(x + unit(random) * spareX, g.r, g.L - g.r);
        py = std::clamp(py + unit(random) * (std::isfinite(spareY) ? spareY : 0), g.r, g.W - g.r);
      }
      plan.x.push_back(px);
      plan.y.push_back(py);
    }
  }
}

}  // namespace

DotPlan planLaserField(const LaserFieldInput& in, const TargetField& coverage, GroupTiles& tiles,
                       std::mt19937& random, const PlacementProgress& progress) {
  DotPlan plan;
  plan.equalDiameter = in.diameter;
  plan.length = in.length;
  plan.width = in.width;
  Geometry g;
  g.d = in.diameter;
  g.r = g.d / 2;
  g.D = double(in.diameter) + double(in.gap);
  g.a = kPi * g.r * g.r;
  g.L = in.length;
  g.W = in.width;
  if (!(g.d > kTolerance) || !std::isfinite(g.d) || !(in.gap >= 0) || !std::isfinite(g.D)) {
    plan.whyEmpty = QStringLiteral("网点直径必须大于0，网点最小间隙不能为负。");
    return plan;
  }
  if (!(g.L >= g.d) || !(g.W >= g.d)) {
    plan.whyEmpty = QStringLiteral("网点区域小于一个网点。");
    return plan;
  }
  // A first guess at the count from the densest coverage asked for.
  const double densest = coveredFraction(std::max(coverage.maximum(), 0.0));
  const double estimate = g.L * g.W * std::min(densest, g.a / (g.D * g.D)) / g.a;
  if (estimate > kMaxLaserDots) {
    plan.whyEmpty = QStringLiteral("网点数超过%1个，请检查网点直径和网点区域。").arg(kMaxLaserDots, 0, 'f', 0);
    return plan;
  }
  plan.x.reserve(std::size_t(estimate * 1.02) + 16);
  plan.y.reserve(std::size_t(estimate * 1.02) + 16);
  if (in.random)
    planRandom(g, laserBlockSide(in), coverage, tiles, random, plan, progress);
  else
    planUniform(g, in, coverage, random, plan, progress);
  if (plan.cancelled) return plan;
  if (progress && !progress(1.0)) {
    cancelPlan(plan);
    return plan;
  }
  if (plan.count() == 0) plan.whyEmpty = QStringLiteral("目标覆盖率处处为0，网点区域内没有网点。");
  return plan;
}

}  // namespace parvel
