#include "random_dot_generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "common/numbers.h"

namespace parvel {

namespace {

constexpr double kPi = 3.1415926535;
constexpr float kScale = 10;  // positions are whole tenths

int uniformityLevel(int count) {
  if (count < 30) return 6;
  if (count < 35) return 5;
  if (count < 40) return 4;
  return 2;
}

// The planar distance of the dot tests: the differences as 32-bit floats,
// the result as a 32-bit float.
float planarDistance(double x1, double y1, double x2, double y2) {
  const float dx = float(x1 - x2), dy = float(y1 - y2);
  return float(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
}

bool tooClose(double x1, double y1, double x2, double y2, double acceptance) {
  return double(planarDistance(x1, y1, x2, y2)) - acceptance <= kTolerance;
}

// Which candidate positions the placed dots reject at the current acceptance
// distance. A candidate is rejected when any placed dot is too close, so
// marking the positions around each new dot once gives the answer of testing
// every placed dot for every candidate, at the cost of one look-up per
// candidate. A changed margin marks everything again.
class RejectedCandidates {
 public:
  RejectedCandidates(int lo, int n) : lo_(lo), n_(n), rejected_(std::size_t(n) * std::size_t(n), 0) {}

  void reset(const std::vector<cad::CadPoint>& placed, double acceptance) {
    std::fill(rejected_.begin(), rejected_.end(), std::uint8_t(0));
    acceptance_ = acceptance;
    for (const cad::CadPoint& p : placed) mark(p);
  }

  void mark(const cad::CadPoint& p) {
    // A float distance is within a few parts in 10^7 of the true one, so no
    // candidate farther than the acceptance distance plus a tenth is rejected.
    const int reach = int(std::floor((acceptance_ + 1e-6) * kScale)) + 1;
    const int cx = index(p.x), cy = index(p.y);
    for (int kx = std::max(1, cx - reach); kx <= std::min(n_, cx + reach); ++kx)
      for (int ky = std::max(1, cy - reach); ky <= std::min(n_, cy + reach); ++ky) {
        std::uint8_t& slot = rejected_[slotOf(kx, ky)];
        if (!slot && tooClose(coordinate(kx), coordinate(ky), p.x, p.y, acceptance_)) slot = 1;
      }
  }

  bool rejects(int kx, int ky) const { return rejected_[slotOf(kx, ky)] != 0; }
  double coordinate(int k) const { return double(k + lo_ - 1) / double(kScale); }

 private:
  int index(double c) const { return int(std::lround(c * double(kScale))) - lo_ + 1; }
  std::size_t slotOf(int kx, int ky) const { return std::size_t(kx - 1) * std::size_t(n_) + std::size_t(ky - 1); }

  int lo_, n_;
  std::vector<std::uint8_t> rejected_;
  double acceptance_ = 0;
};

std::int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

float initialRejectionMargin(float radius, float gap, int count) {
  const int n = std::min(count, kMaxGroupDots);
  const float D = float(2 * double(radius) + double(gap));
  const double J = 2 * double(radius) + double(gap);
  const int u = uniformityLevel(n);
  return float((1 + 3 * std::cos(double(std::min(n, 20)) * kPi / 40)) * (4 * J - double(D)) *
               double(81 - n) / 81 / double(11 - u));
}

std::vector<cad::CadPoint> RandomDotGenerator(float radius, float gap, int count, float width,
                                              float height, const cad::CadPoint& templatePoint,
                                              const DotGeneration& generation) {
  const int N = std::min(count, kMaxGroupDots);
  std::vector<cad::CadPoint> placed;
  if (N <= 0) return placed;
  RandomSeeds& seeds = generation.seeds ? *generation.seeds : randomDotSeeds();
  const auto now = [&] { return generation.clockMs ? generation.clockMs() : steadyMs(); };

  const int lo = int(std::trunc(double(kScale) * double(radius) / 2));
  const int hi = int(std::trunc(double(kScale) * (double(width) - (double(radius) + double(gap) / 2))));
  // The same bounds serve y; a taller area only adds room the scan never uses.
  (void)height;
  const int n = hi - lo;
  if (n < 1) return placed;
  const float D = float(2 * double(radius) + double(gap));
  float R = initialRejectionMargin(radius, gap, N);
  const double centre = double(lo + hi) / 2 / double(kScale);

  RejectedCandidates rejected(lo, n);
  double acceptance = double(D) + double(R);
  rejected.reset(placed, acceptance);
  placed.reserve(std::size_t(N) + 1);
  auto place = [&](double x, double y) {
    placed.push_back({x, y, templatePoint.z});
    rejected.mark(placed.back());
  };

  std::int64_t lastPlacement = now();
  while (int(placed.size()) < N) {
    const std::vector<int> A = DistinctRandomNumbers(n, n, generation.ui, seeds);
    const std::vector<int> B = DistinctRandomNumbers(n, n, generation.ui, seeds);
    bool lastRejected = false, passEnded = false;
    for (int i = 0; i < n && !passEnded; ++i) {
      for (int j = 0; j < n; ++j) {
        if (placed.empty()) {
          // The first dot goes in untested, at the centre when only one or
          // two are asked for; the pass goes on to find the next one.
          if (N < 3)
            place(centre, centre);
          else
            place(rejected.coordinate(A[std::size_t(i)]), rejected.coordinate(B[std::size_t(j)]));
          lastPlacement = now();
          lastRejected = false;
          continue;
        }
        if (rejected.rejects(A[std::size_t(i)], B[std::size_t(j)])) {
          lastRejected = true;
          continue;
        }
        place(rejected.coordinate(A[std::size_t(i)]), rejected.coordinate(B[std::size_t(j)]));
        lastPlacement = now();
        lastRejected = false;
        passEnded = true;
        break;
      }
    }
    if (!passEnded && lastRejected) {
      R = float(double(R) * 0.8);
      const double shrunk = double(D) + double(R);
      if (shrunk != acceptance) {
        acceptance = shrunk;
        rejected.reset(placed, acceptance);
      }
    }
    if (generation.onPass) generation.onPass(int(std::min<std::size_t>(placed.size(), std::size_t(N))), N);
    if (now() - lastPlacement > kStalledGenerationMs) break;
  }
  // One dot asked for: the first pass places the centre and one more.
  if (int(placed.size()) > N) placed.resize(std::size_t(N));
  return placed;
}

}  // namespace parvel
