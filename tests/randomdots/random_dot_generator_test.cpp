#include "randomdots/random_dot_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/scripted_interaction.h"

using namespace parvel;

namespace {

// A clock that moves on by `step` milliseconds at every reading, so a stalled
// generation reaches its limit after a few passes instead of 30 seconds.
struct SteppingClock {
  std::int64_t step;
  std::int64_t now = 0;
  std::int64_t operator()() { return now += step; }
};

struct Seeded {
  RandomSeeds seeds;
  explicit Seeded(std::uint64_t seed) { seeds.fix(seed); }
  std::vector<cad::CadPoint> generate(int count, std::int64_t clockStep = 1000,
                                      cad::CadPoint templatePoint = {}) {
    DotGeneration g;
    g.seeds = &seeds;
    g.clockMs = SteppingClock{clockStep};
    return RandomDotGenerator(0.4f, 0.2f, count, 9, 9, templatePoint, g);
  }
};

float distance(const cad::CadPoint& p, const cad::CadPoint& q) {
  const float dx = float(p.x - q.x), dy = float(p.y - q.y);
  return float(std::sqrt(double(dx) * dx + double(dy) * dy));
}

float closestPair(const std::vector<cad::CadPoint>& dots) {
  float least = 1e9f;
  for (std::size_t i = 0; i < dots.size(); ++i)
    for (std::size_t j = i + 1; j < dots.size(); ++j) least = std::min(least, distance(dots[i], dots[j]));
  return least;
}

TEST(RandomDotGenerator, MarginFollowsTheCount) {
  struct Case { int count; double margin; };
  const Case cases[] = {{1, 2.3649},  {10, 1.6416}, {20, 0.4519}, {29, 0.3852}, {30, 0.3148},
                        {35, 0.2434}, {40, 0.1687}, {80, 0.0041}, {90, -0.0370}, {120, -0.0370}};
  for (const Case& c : cases)
    EXPECT_NEAR(initialRejectionMargin(0.4f, 0.2f, c.count), c.margin, 5e-5) << "N = " << c.count;
}

TEST(RandomDotGenerator, SmallAndOversizedCounts) {
  Seeded run(7);
  EXPECT_TRUE(run.generate(0).empty());
  EXPECT_TRUE(run.generate(-3).empty());

  const auto one = run.generate(1, 1000, {5, 6, 2.5});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (cad::CadPoint{4.3, 4.3, 2.5}));  // relative to the area, z from the template

  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const auto two = Seeded(seed).generate(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], (cad::CadPoint{4.3, 4.3, 0}));
    EXPECT_GT(distance(two[0], two[1]), 3.3191f) << "seed " << seed;
  }

  // Above 90 the count is 90: the same seed gives the same group.
  const auto ninety = Seeded(3).generate(90);
  EXPECT_EQ(Seeded(3).generate(120), ninety);
  EXPECT_LE(ninety.size(), 90u);
  EXPECT_GT(ninety.size(), 40u);
}

TEST(RandomDotGenerator, DotsStayOnTheTenthsGridAndApart) {
  for (int count : {3, 12, 30, 45, 60, 81, 90}) {
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
      const auto dots = Seeded(seed * 101 + std::uint64_t(count)).generate(count);
      ASSERT_FALSE(dots.empty());
      ASSERT_LE(int(dots.size()), count);
      for (const cad::CadPoint& p : dots) {
        for (double c : {p.x, p.y}) {
          EXPECT_GE(c, 0.2 - 1e-12);
          EXPECT_LE(c, 8.3 + 1e-12);
          EXPECT_EQ(toText(c), toText(std::round(c * 10) / 10)) << c;
        }
      }
      // The margin never turns negative up to 81 dots; above, the first dots
      // may be closer, but never closer than the starting acceptance distance.
      if (count <= 81)
        EXPECT_GE(closestPair(dots), 1.0f) << count << " dots, seed " << seed;
      else
        EXPECT_GT(closestPair(dots), 0.9629f) << count << " dots, seed " << seed;
    }
  }
}

TEST(RandomDotGenerator, SmallCountsAreFilledAndThreeOrMoreStartAnywhere) {
  int offCentre = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    for (int count : {3, 20, 40}) {
      const auto dots = Seeded(seed).generate(count);
      EXPECT_EQ(int(dots.size()), count) << count << " dots, seed " << seed;
      if (dots[0] != cad::CadPoint{4.3, 4.3, 0}) ++offCentre;
    }
  }
  EXPECT_GT(offCentre, 80);
}

TEST(RandomDotGenerator, LimitCountsFromTheLastPlacement) {
  // 20 s per reading: a pass that places a dot ends 20 s after the placement,
  // so a generation that keeps placing is never stopped however long it runs...
  EXPECT_EQ(Seeded(11).generate(30, 20'000).size(), 30u);

  // ...and the first pass that places nothing ends it, before the shrinking
  // margin lets in the dots that more passes would have placed.
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    const auto cut = Seeded(seed).generate(60, 20'000);
    const auto full = Seeded(seed).generate(60, 1'000);
    EXPECT_GT(cut.size(), 10u);
    EXPECT_LT(cut.size(), full.size()) << "seed " << seed;
  }
}

TEST(RandomDotGenerator, PassesReportProgress) {
  RandomSeeds seeds;
  seeds.fix(5);
  DotGeneration g;
  g.seeds = &seeds;
  g.clockMs = SteppingClock{1000};
  std::vector<int> placed;
  g.onPass = [&](int done, int asked) {
    EXPECT_EQ(asked, 12);
    placed.push_back(done);
  };
  const auto dots = RandomDotGenerator(0.4f, 0.2f, 12, 9, 9, {}, g);
  ASSERT_FALSE(placed.empty());
  EXPECT_TRUE(std::is_sorted(placed.begin(), placed.end()));
  EXPECT_EQ(placed.back(), int(dots.size()));
}

TEST(RandomDotGenerator, SeedsRepeatAndClockSeedsDiffer) {
  EXPECT_EQ(Seeded(42).generate(30), Seeded(42).generate(30));
  EXPECT_NE(Seeded(42).generate(30), Seeded(43).generate(30));
  // Unseeded calls, one right after the other, start from different seeds.
  RandomSeeds clockSeeds;
  DotGeneration g;
  g.seeds = &clockSeeds;
  EXPECT_NE(RandomDotGenerator(0.4f, 0.2f, 30, 9, 9, {}, g), RandomDotGenerator(0.4f, 0.2f, 30, 9, 9, {}, g));
}

// The generator's look-up of rejected positions must decide exactly as
// testing each candidate against every placed dot in turn.
std::vector<cad::CadPoint> everyDotTested(int count, RandomSeeds& seeds, SteppingClock clock) {
  const int N = std::min(count, 90);
  const int lo = 2, hi = 84, n = hi - lo;
  const float D = 1.0f;
  float R = initialRejectionMargin(0.4f, 0.2f, N);
  std::vector<cad::CadPoint> placed;
  std::int64_t last = clock();
  while (int(placed.size()) < N) {
    const auto A = DistinctRandomNumbers(n, n, nullptr, seeds);
    const auto B = DistinctRandomNumbers(n, n, nullptr, seeds);
    bool rejectedLast = false, ended = false;
    for (int i = 0; i < n && !ended; ++i)
      for (int j = 0; j < n; ++j) {
        cad::CadPoint c{double(A[i] + lo - 1) / 10, double(B[j] + lo - 1) / 10, 0};
        if (placed.empty()) {
          if (N < 3) c = {4.3, 4.3, 0};
          placed.push_back(c);
          last = clock();
          rejectedLast = false;
          continue;
        }
        rejectedLast = std::any_of(placed.begin(), placed.end(), [&](const cad::CadPoint& p) {
          return double(distance(c, p)) - (double(D) + double(R)) <= 1e-7;
        });
        if (rejectedLast) continue;
        placed.push_back(c);
        last = clock();
        ended = true;
        break;
      }
    if (!ended && rejectedLast) R = float(double(R) * 0.8);
    if (clock() - last > 30'000) break;
  }
  if (int(placed.size()) > N) placed.resize(std::size_t(N));
  return placed;
}

TEST(RandomDotGenerator, SameDotsAsTestingEveryPlacedDot) {
  for (int count : {1, 2, 5, 25, 50, 81, 86}) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      RandomSeeds reference;
      reference.fix(seed);
      EXPECT_EQ(Seeded(seed).generate(count, 3000), everyDotTested(count, reference, SteppingClock{3000}))
          << count << " dots, seed " << seed;
    }
  }
}

TEST(DistinctRandomNumbers, DrawsDistinctNumbersInRange) {
  RandomSeeds seeds;
  seeds.fix(9);
  std::vector<int> permutation = DistinctRandomNumbers(82, 82, nullptr, seeds);
  std::sort(permutation.begin(), permutation.end());
  for (int k = 1; k <= 82; ++k) EXPECT_EQ(permutation[std::size_t(k - 1)], k);

  std::vector<int> some = DistinctRandomNumbers(10, 1000, nullptr, seeds);
  ASSERT_EQ(some.size(), 10u);
  for (int k : some) EXPECT_TRUE(k >= 1 && k <= 1000);
  std::sort(some.begin(), some.end());
  EXPECT_EQ(std::adjacent_find(some.begin(), some.end()), some.end());

  // Each call is a fresh sequence: two permutations in a row differ.
  EXPECT_NE(DistinctRandomNumbers(82, 82, nullptr, seeds), DistinctRandomNumbers(82, 82, nullptr, seeds));
}

TEST(DistinctRandomNumbers, EveryOrderIsEquallyLikely) {
  RandomSeeds seeds;
  seeds.fix(1);
  int first[5] = {};
  constexpr int kCalls = 10'000;
  for (int i = 0; i < kCalls; ++i) ++first[DistinctRandomNumbers(5, 5, nullptr, seeds)[0] - 1];
  for (int count : first) EXPECT_NEAR(count, kCalls / 5, 150);
}

TEST(DistinctRandomNumbers, MoreNumbersThanValuesIsRefused) {
  ScriptedInteraction ui;
  EXPECT_EQ(DistinctRandomNumbers(4, 3, &ui), std::vector<int>(4, 0));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("错误！随机数最大值必须大于或者等于随机数总个数。"));
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
}

}  // namespace
