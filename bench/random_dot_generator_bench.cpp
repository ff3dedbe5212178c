// One random-dot group of N = 30, 60, 81 and 90 dots, 20 seeds each; the
// counters give the medians over the seeds.
//
// A group that the area stops taking ends 30 s after its last dot, and the
// designer waits those 30 s on top of the work. So that a run does not take
// 20 x 30 s per count, the generator's clock runs 100 times fast: the limit
// then comes after 0.3 s of failed passes, and the counters report the time
// to the last dot (the work) and how many groups ended by the limit (their
// wait is that time plus 30 s). The faster clock changes no group: a pass
// that places nothing only shrinks the margin, and once a few hundred such
// passes have shrunk it to nothing (well within 0.3 s) every later pass
// places nothing too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "randomdots/random_dot_generator.h"

using namespace parvel;

namespace {

constexpr int kSeeds = 20;
constexpr std::int64_t kClockSpeedUp = 100;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_RandomDotGroup(benchmark::State& state) {
  const int count = int(state.range(0));
  std::vector<double> toLastDot, total, dots;
  int stalled = 0;
  for (auto _ : state) {
    toLastDot.clear();
    total.clear();
    dots.clear();
    stalled = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      RandomSeeds seeds;
      seeds.fix(std::uint64_t(seed));
      using Clock = std::chrono::steady_clock;
      const Clock::time_point start = Clock::now();
      Clock::time_point lastDot = start;
      int placed = 0;
      DotGeneration g;
      g.seeds = &seeds;
      g.clockMs = [start] {
        return kClockSpeedUp *
               std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      };
      g.onPass = [&](int done, int) {
        if (done > placed) {
          placed = done;
          lastDot = Clock::now();
        }
      };
      const auto group = RandomDotGenerator(0.4f, 0.2f, count, 9, 9, {}, g);
      benchmark::DoNotOptimize(group.data());
      const double lastMs = std::chrono::duration<double, std::milli>(lastDot - start).count();
      const bool hitLimit = int(group.size()) < count;
      toLastDot.push_back(lastMs);
      total.push_back(hitLimit ? lastMs + double(kStalledGenerationMs) : lastMs);
      dots.push_back(double(group.size()));
      if (hitLimit) ++stalled;
    }
  }
  state.counters["median_ms_to_last_dot"] = median(toLastDot);
  state.counters["median_wait_ms"] = median(total);
  state.counters["median_dots"] = median(dots);
  state.counters["min_dots"] = *std::min_element(dots.begin(), dots.end());
  state.counters["ended_by_limit"] = stalled;
}

}  // namespace

BENCHMARK(BM_RandomDotGroup)->Arg(30)->Arg(60)->Arg(81)->Arg(90)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
