// The predicted luminance of a 600 x 400 mm plate on a 1 mm raster: coverage
// rising from 5 % at the entry edge to 40 % at the far end, 60 LEDs at a
// 6.5 mm pitch, 48 directions, with and without a far reflector (the
// reflector makes the light cross the plate twice).
#include <benchmark/benchmark.h>

#include "luminance/coverage_raster.h"
#include "luminance/plate_model.h"
#include "luminance/uniformity.h"

using namespace parvel;

namespace {

void predictPlate(benchmark::State& state) {
  CoverageRaster r = emptyRaster(600, 400, 1);
  for (int i = 0; i < r.columns; ++i)
    for (int j = 0; j < r.rows; ++j) r.at(i, j) = float(0.05 + 0.35 * (i + 0.5) / r.columns);
  LedRow leds;
  for (int k = 0; k < 60; ++k) leds.y.push_back(8.25 + 6.5 * k);
  PlateOptics optics;
  optics.farReflectance = double(state.range(0)) / 100;
  for (auto _ : state) {
    const LuminanceMap map = predictLuminance(r, leds, optics);
    benchmark::DoNotOptimize(measureUniformity(map).ninePoint);
  }
  state.counters["cells"] = double(r.coverage.size());
}

}  // namespace

BENCHMARK(predictPlate)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
