// Redraw of a plate-sized drawing into an offscreen 1920 x 1080 image: the
// whole plate at zoom-extents, and zoomed in to about 2,000 visible dots.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>

#include "cad/drawing.h"
#include "cad/drawing_renderer.h"

using namespace parvel::cad;

namespace {

constexpr int kColumns = 2500;
constexpr int kRows = 2000;
constexpr double kPitch = 0.2;

// 5,000,000 circles on a 0.2 grid, growing away from the lit edge as a
// designed plate does.
const Drawing& plate() {
  static Drawing* d = [] {
    auto* drawing = new Drawing;
    drawing->reserve(std::size_t(kColumns) * kRows);
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col)
        drawing->addCircle(col * kPitch, row * kPitch, 0, 0.02 + 0.07 * col / kColumns);
    return drawing;
  }();
  return *d;
}

ViewTransform screen() {
  ViewTransform v;
  v.width = 1920;
  v.height = 1080;
  return v;
}

void BM_RedrawZoomExtents(benchmark::State& state) {
  const Drawing& d = plate();
  const ViewTransform v = fittedTo(screen(), d.extents());
  QImage image;
  RenderStats stats;
  for (auto _ : state) {
    stats = renderDrawing(d, v, image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["dots"] = double(stats.pixelEntities + stats.outlineEntities);
}
BENCHMARK(BM_RedrawZoomExtents)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_RedrawZoomedIn(benchmark::State& state) {
  const Drawing& d = plate();
  // 12 x 6.75 units in the middle of the plate: about 60 x 34 dots.
  ViewTransform v = screen();
  v.centerX = kColumns * kPitch / 2;
  v.centerY = kRows * kPitch / 2;
  v.scale = 1920 / 12.0;
  QImage image;
  RenderStats stats;
  for (auto _ : state) {
    stats = renderDrawing(d, v, image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["dots"] = double(stats.pixelEntities + stats.outlineEntities);
}
BENCHMARK(BM_RedrawZoomedIn)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
