#include "plate_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace parvel {
namespace {

constexpr double kPi = 3.14159265358979323846;

// exp(-x) for x >= 0 to about 1e-12, inline: it runs for every cell and
// direction, and a library call costs more than the rest of the step.
inline double fading(double x) {
  if (!(x < 700)) return 0;
  const double t = x * 1.4426950408889634;  // in powers of two
  const double n = std::floor(t);
  const double f = (n - t) * 0.6931471805599453;  // in (-ln 2, 0]
  // Taylor to the 11th power: the tail is below 1e-13 on that interval.
  double p = 1.0 / 39916800;
  p = p * f + 1.0 / 3628800;
  p = p * f + 1.0 / 362880;
  p = p * f + 1.0 / 40320;
  p = p * f + 1.0 / 5040;
  p = p * f + 1.0 / 720;
  p = p * f + 1.0 / 120;
  p = p * f + 1.0 / 24;
  p = p * f + 1.0 / 6;
  p = p * f + 0.5;
  p = p * f + 1.0;
  p = p * f + 1.0;
  const std::uint64_t bits = std::uint64_t(1023 - std::int64_t(n)) << 52;  // 2^-n, n < 1010
  return p * std::bit_cast<double>(bits);
}

// One direction pair ±theta travels on a ring of 2·rows bundles: laid out
// over the rows and then back down, the ring turned by the distance
// travelled in Y is the light with the mirror at both side edges, exactly as
// total reflection makes it. The ring is never resampled: each bundle keeps
// its exact place and meets the cell it lies in, so the light does not blur
// however far it travels.
class Ring {
 public:
  explicit Ring(int rows) : rows_(rows), flux_(std::size_t(2 * rows), 0.0) {}

  // An LED's power spread evenly over its emitting width (`width` 0: a point,
  // shared between the two nearest rows).
  void inject(double y, double width, double cell, double power) {
    if (width > cell) {
      const double from = y - width / 2, to = y + width / 2;
      const int first = std::max(0, int(std::floor(from / cell))), last = std::min(rows_ - 1, int(std::floor(to / cell)));
      double inside = 0;
      for (int j = first; j <= last; ++j) inside += std::min(to, (j + 1) * cell) - std::max(from, j * cell);
      // An LED hanging over a plate edge puts all its power inside.
      for (int j = first; j <= last && inside > 0; ++j)
        add(j, power * (std::min(to, (j + 1) * cell) - std::max(from, j * cell)) / inside / 2);
      if (inside > 0) return;
    }
    const double u = std::clamp(y / cell - 0.5, 0.0, double(rows_ - 1));
    const int j = std::min(int(u), rows_ - 1);
    const double f = u - j;
    add(j, power * (1 - f) / 2);
    if (j + 1 < rows_) add(j + 1, power * f / 2);
  }

  // Places the bundles `cells` along the ring from where they were injected.
  void turnTo(double cells) {
    const long long m = 2LL * rows_;
    turn_ = int(((std::llround(cells) % m) + m) % m);
  }

  // Where the bundle now in row 0 going up, and the one in row 0 going
  // down, are held; row j's are j places after and before them, round the ring.
  int upAtRow0() const { return int(index(0)); }
  int downAtRow0() const { return int(index(2 * rows_ - 1)); }
  int size() const { return 2 * rows_; }
  double* flux() { return flux_.data(); }
  void scale(double k) {
    for (double& v : flux_) v *= k;
  }

 private:
  std::size_t index(int place) const {
    const int m = 2 * rows_;
    return std::size_t((place - turn_ + m) % m);
  }
  void add(int j, double p) {
    flux_[std::size_t(j)] += p;
    flux_[std::size_t(2 * rows_ - 1 - j)] += p;
  }
  int rows_;
  int turn_ = 0;
  std::vector<double> flux_;
};

}  // namespace

double coneHalfAngle(const PlateOptics& optics) {
  const double n = optics.refractiveIndex > 1 ? optics.refractiveIndex : 1.0;
  const double inAir = std::clamp(optics.ledHalfAngle, 0.0, 90.0) * kPi / 180;
  return std::asin(std::sin(inAir) / n);
}

double LuminanceMap::valueAt(double x, double y) const {
  if (columns <= 0 || rows <= 0) return 0;
  const double u = std::clamp(x / cell - 0.5, 0.0, double(columns - 1));
  const double v = std::clamp(y / cell - 0.5, 0.0, double(rows - 1));
  const int i = std::min(int(u), columns - 2 < 0 ? 0 : columns - 2);
  const int j = std::min(int(v), rows - 2 < 0 ? 0 : rows - 2);
  const double fu = columns > 1 ? u - i : 0, fv = rows > 1 ? v - j : 0;
  const int i1 = std::min(i + 1, columns - 1), j1 = std::min(j + 1, rows - 1);
  return (1 - fv) * ((1 - fu) * at(i, j) + fu * at(i1, j)) + fv * ((1 - fu) * at(i, j1) + fu * at(i1, j1));
}

LuminanceMap predictLuminance(const CoverageRaster& coverage, const LedRow& leds, const PlateOptics& optics) {
  LuminanceMap map;
  map.columns = coverage.columns;
  map.rows = coverage.rows;
  map.cell = coverage.cell;
  if (map.columns <= 0 || map.rows <= 0 || leds.y.empty()) {
    map.value.assign(std::size_t(std::max(0, map.columns)) * std::size_t(std::max(0, map.rows)), 0.0f);
    return map;
  }
  const int nx = map.columns, ny = map.rows;
  const double cell = coverage.cell;
  const std::size_t cells = std::size_t(nx) * std::size_t(ny);

  // Optical depth of each cell straight across, and the share of what the
  // cell takes out that leaves through the dots rather than being absorbed.
  std::vector<double> depth(cells), share(cells);
  const double alpha = std::max(0.0, optics.absorption), beta = std::max(0.0, optics.extraction);
  // Held column by column, as the light crosses them.
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const double c = std::clamp(double(coverage.at(i, j)), 0.0, 1.0);
      const double rate = alpha + beta * c;
      const std::size_t k = std::size_t(i) * std::size_t(ny) + std::size_t(j);
      depth[k] = rate * cell;
      share[k] = rate > 0 ? beta * c / rate : 0;
    }

  // Lambertian light refracted at the flat entry face spreads evenly in the
  // sine of its angle inside the plate, so equal steps of that sine carry
  // equal power.
  const double cone = coneHalfAngle(optics);
  const int pairs = cone > 1e-9 ? std::max(1, optics.directions / 2) : 1;
  std::vector<double> extracted(cells, 0.0);
  const double reflect = std::clamp(optics.farReflectance, 0.0, 1.0);

  for (int p = 0; p < pairs; ++p) {
    const double sine = cone > 1e-9 ? std::sin(cone) * (2 * p + 1) / (2.0 * pairs) : 0;
    const double cosine = std::sqrt(1 - sine * sine);
    const double step = sine / cosine;  // cells along Y per column
    const double stretch = 1 / cosine;  // path per unit of X
    Ring ring(ny);
    for (double y : leds.y) ring.inject(y, std::max(0.0, optics.ledWidth), cell, 1.0 / pairs);
    auto cross = [&](int i) {
      double* flux = ring.flux();
      const int m = ring.size();
      int u = ring.upAtRow0(), d = ring.downAtRow0();
      const std::size_t column = std::size_t(i) * std::size_t(ny);
      for (int j = 0; j < ny; ++j) {
        const std::size_t k = column + std::size_t(j);
        const double keep = fading(depth[k] * stretch);
        double& a = flux[u];
        double& b = flux[d];
        extracted[k] += (a + b) * (1 - keep) * share[k];
        a *= keep;
        b *= keep;
        if (++u == m) u = 0;
        if (--d < 0) d = m - 1;
      }
    };
    // The light is followed at each column's middle: half a step in from
    // the entry edge, a whole step between columns.
    double travelled = step / 2;
    for (int i = 0; i < nx; ++i, travelled += step) {
      ring.turnTo(travelled);
      cross(i);
    }
    if (reflect > 0) {
      // Mirrored at the far edge: the travel in Y goes on, X turns back.
      ring.scale(reflect);
      for (int i = nx - 1; i >= 0; --i, travelled += step) {
        ring.turnTo(travelled);
        cross(i);
      }
    }
  }

  map.value.resize(cells);
  const double area = cell * cell;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      map.value[std::size_t(j) * std::size_t(nx) + std::size_t(i)] =
          float(extracted[std::size_t(i) * std::size_t(ny) + std::size_t(j)] / area);
  return map;
}

}  // namespace parvel
