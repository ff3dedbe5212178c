// Redraw of a real linear field (600 x 400 zone, default pitches: over eight
// million dots drawn by the linear generator) into a 1920 x 1080 view: the
// whole plate, a middle zoom with tens of thousands of dots, a close zoom,
// and a pan step at the middle zoom.
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <random>

#include "cad/drawing_renderer.h"
#include "cad/headless_host.h"
#include "common/scripted_interaction.h"
#include "layout/linear/linear_generator.h"

using namespace parvel;
using namespace parvel::cad;

namespace {

const Drawing& field() {
  static const Drawing* drawing = [] {
    static HeadlessHost host;
    static Application app(&host);
    app.documents()->Add();
    ScriptedInteraction ui;
    CadConnection cad;
    cad.ConnectCad(ui, [] { return &app; });
    LinearFieldInput in;
    in.a = in.b = 0.05f;
    in.c = in.d = 0.12f;
    in.e = 0.18f; in.f = 0.14f;
    in.g = 0.22f; in.h = 0.15f;
    in.lengthX = 600; in.lengthY = 400;
    std::mt19937 random(1);
    const auto start = std::chrono::steady_clock::now();
    drawLinearField(cad, in, {0, 0, 0}, random);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Drawing& d = app.ActiveDocument()->drawing();
    std::printf("field: %zu dots drawn in %.2f s\n", d.count(), seconds);
    return &d;
  }();
  return *drawing;
}

ViewTransform screen() {
  ViewTransform v;
  v.width = 1920;
  v.height = 1080;
  return v;
}

// A view of `width` drawing units centred in the field.
ViewTransform zoomedTo(double width) {
  ViewTransform v = screen();
  v.centerX = 300;
  v.centerY = 0;
  v.scale = 1920 / width;
  return v;
}

void redraw(benchmark::State& state, const ViewTransform& v) {
  const Drawing& d = field();
  QImage image;
  RenderStats stats;
  for (auto _ : state) {
    stats = renderDrawing(d, v, image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["pixel_dots"] = double(stats.pixelEntities);
  state.counters["stroked_dots"] = double(stats.outlineEntities);
}

void BM_FieldZoomExtents(benchmark::State& state) {
  redraw(state, fittedTo(screen(), field().extents()));
}
void BM_FieldMiddleZoom(benchmark::State& state) { redraw(state, zoomedTo(60)); }
void BM_FieldCloseZoom(benchmark::State& state) { redraw(state, zoomedTo(8)); }

// Each iteration draws the view moved by 40 pixels, as a drag does.
void BM_FieldPanStep(benchmark::State& state) {
  const Drawing& d = field();
  ViewTransform v = zoomedTo(60);
  QImage image;
  for (auto _ : state) {
    v = panned(v, QPointF(40, 0));
    renderDrawing(d, v, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

// The same drag as the drawing window paints it: the picture moves and only
// the uncovered strip is painted.
void BM_FieldPanStepMovingThePicture(benchmark::State& state) {
  const Drawing& d = field();
  ViewTransform v = zoomedTo(60);
  QImage image;
  renderDrawing(d, v, image);
  for (auto _ : state) {
    const ViewTransform from = v;
    v = panned(v, QPointF(40, 0));
    renderDrawingPanned(d, from, v, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK(BM_FieldZoomExtents)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FieldMiddleZoom)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FieldCloseZoom)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FieldPanStep)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FieldPanStepMovingThePicture)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace

BENCHMARK_MAIN();
