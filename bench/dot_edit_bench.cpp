// The dot-editing commands on a plate of 1,000,000 circles: filling every dot
// (c2d), scaling every dot (casf), and undoing each, and moving every dot at
// random (GZ2RD); then a redraw of a
// 5,000,000-dot plate right after an edit of about 3,000 dots.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <numeric>

#include "cad/dot_edits.h"
#include "cad/drawing.h"
#include "cad/drawing_renderer.h"

using namespace parvel::cad;

namespace {

std::unique_ptr<Drawing> platePlain(int columns, int rows) {
  auto d = std::make_unique<Drawing>();
  d->reserve(std::size_t(columns) * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) d->addCircle(c * 0.2, r * 0.2, 0, 0.02 + 0.07 * c / columns);
  return d;
}

std::vector<std::uint32_t> everyId(const Drawing& d) {
  std::vector<std::uint32_t> ids(d.count());
  std::iota(ids.begin(), ids.end(), 0u);
  return ids;
}

// Each edit adds records that undo keeps, so a few rounds are enough.
template <class Edit>
void editAndUndo(benchmark::State& state, Edit edit, bool timeUndo) {
  std::unique_ptr<Drawing> d = platePlain(1000, 1000);
  const std::vector<std::uint32_t> ids = everyId(*d);
  d->query(QRectF(0, 0, 1, 1), [&](std::uint32_t) {});  // the index is built, as in a window
  for (auto _ : state) {
    if (timeUndo) state.PauseTiming();
    d->beginStep("edit");
    edit(*d, ids);
    d->endStep();
    d->query(QRectF(0, 0, 1, 1), [&](std::uint32_t) {});  // the next paint's index update
    if (timeUndo) state.ResumeTiming();
    else state.PauseTiming();
    d->undo();
    d->query(QRectF(0, 0, 1, 1), [&](std::uint32_t) {});
    if (!timeUndo) state.ResumeTiming();
  }
  state.counters["dots"] = double(ids.size());
}

void BM_FillDots(benchmark::State& state) {
  editAndUndo(state, [](Drawing& d, const auto& ids) { circlesToFilledDots(d, ids); }, false);
}
BENCHMARK(BM_FillDots)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_FillDotsUndo(benchmark::State& state) {
  editAndUndo(state, [](Drawing& d, const auto& ids) { circlesToFilledDots(d, ids); }, true);
}
BENCHMARK(BM_FillDotsUndo)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ScaleDots(benchmark::State& state) {
  editAndUndo(state, [](Drawing& d, const auto& ids) { scaleDots(d, ids, 0.9); }, false);
}
BENCHMARK(BM_ScaleDots)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ScaleDotsUndo(benchmark::State& state) {
  editAndUndo(state, [](Drawing& d, const auto& ids) { scaleDots(d, ids, 0.9); }, true);
}
BENCHMARK(BM_ScaleDotsUndo)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_JitterDots(benchmark::State& state) {
  editAndUndo(state, [](Drawing& d, const auto& ids) { jitterDots(d, ids, {0.3, 0.01, 5}); }, false);
}
BENCHMARK(BM_JitterDots)->Unit(benchmark::kMillisecond)->Iterations(2);

// The redraw a designer waits for after scaling a patch of dots: the edit
// and the repaint of its area, with the whole plate in view and zoomed in.
void redrawAfterEdit(benchmark::State& state, bool zoomedIn) {
  static std::unique_ptr<Drawing> d = platePlain(2500, 2000);
  ViewTransform v;
  v.width = 1920;
  v.height = 1080;
  v = fittedTo(v, d->extents());
  if (zoomedIn) {
    v.centerX = 250;
    v.centerY = 200;
    v.scale = 1920 / 12.0;
  }
  QImage image;
  renderDrawing(*d, v, image);
  d->restartChangedArea();
  std::vector<std::uint32_t> patch;
  d->query(QRectF(240, 190, 11, 11), [&](std::uint32_t id) { patch.push_back(id); });
  double factor = 0.9;
  for (auto _ : state) {
    const std::uint64_t seen = d->revision();
    d->beginStep("casf");
    scaleDots(*d, patch, factor);
    d->endStep();
    factor = 1 / factor;
    // As the drawing window does: only the changed area is painted again.
    const QRectF area = *d->changedAreaSince(seen);
    const QRect pixels =
        QRectF(v.toScreen(area.left(), area.top()), v.toScreen(area.right(), area.bottom())).normalized().adjusted(-3, -3, 3, 3).toAlignedRect();
    renderDrawingRegion(*d, v, image, pixels);
    d->restartChangedArea();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["edited"] = double(patch.size());
}

void BM_RedrawAfterEditZoomExtents(benchmark::State& state) { redrawAfterEdit(state, false); }
BENCHMARK(BM_RedrawAfterEditZoomExtents)->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_RedrawAfterEditZoomedIn(benchmark::State& state) { redrawAfterEdit(state, true); }
BENCHMARK(BM_RedrawAfterEditZoomedIn)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace

BENCHMARK_MAIN();
