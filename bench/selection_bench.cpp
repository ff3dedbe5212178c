// SelectByPolygon (crossing) over a 9 x 9 area in a 5,000,000-dot plate, and
// what the first query after drawing costs (building the spatial index).
#include <benchmark/benchmark.h>

#include <chrono>

#include "cad/automation.h"
#include "cad/drawing.h"

using namespace parvel::cad;

namespace {

constexpr int kColumns = 2500;
constexpr int kRows = 2000;
constexpr double kPitch = 0.2;

void fill(Drawing& d) {
  d.reserve(std::size_t(kColumns) * kRows);
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row)
      d.addCircle(col * kPitch + (row % 2) * kPitch / 2, row * kPitch, 0, 0.02 + 0.07 * col / kColumns);
}

struct Plate {
  Application app;
  Document* doc = app.documents()->Add();
};

Plate& plate() {
  static Plate* p = [] {
    auto* out = new Plate;
    fill(out->doc->drawing());
    return out;
  }();
  return *p;
}

// The square of the random-dot library's reading step: four PolarPoint
// corners of side 8.99 around the centre of a 9 x 9 unit area.
std::vector<double> square(double cx, double cy) {
  const double h = 8.99 / 2;
  return {cx + h, cy + h, 0, cx - h, cy + h, 0, cx - h, cy - h, 0, cx + h, cy - h, 0};
}

void BM_SelectByPolygon9x9(benchmark::State& state) {
  Plate& p = plate();
  SelectionSet* set = p.doc->ActiveSelectionSet();
  const std::vector<double> poly = square(kColumns * kPitch / 2, kRows * kPitch / 2);
  set->Clear();
  set->SelectByPolygon(7, poly);  // the first query builds the index
  for (auto _ : state) {
    set->Clear();
    set->SelectByPolygon(7, poly);
    benchmark::DoNotOptimize(set->Count());
  }
  state.counters["selected"] = set->Count();
}
BENCHMARK(BM_SelectByPolygon9x9)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// A fresh plate each time; only the first query is timed.
void BM_FirstQueryBuildsIndex(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<Drawing>();
    fill(*d);
    state.ResumeTiming();
    int n = 0;
    d->query(QRectF(100, 100, 9, 9), [&](std::uint32_t) { ++n; });
    benchmark::DoNotOptimize(n);
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstQueryBuildsIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddCircles5M(benchmark::State& state) {
  for (auto _ : state) {
    auto d = std::make_unique<Drawing>();
    fill(*d);
    benchmark::DoNotOptimize(d->count());
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddCircles5M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
