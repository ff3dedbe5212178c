// Placement of 600 x 400 mm density fields, without the drawing window and
// without saving: the laser's uniform and random arrangements (about fifteen
// million dots) and the smart layout (about twelve million), each planned,
// checked and drawn into a drawing. The zone tables carry the laser and
// smart windows' default values (coverage 8 % at the LEDs, 10 % between
// them and at the edges, 18 % at the far end; diameters 0.05 / 0.07 / 0.10).
#include <benchmark/benchmark.h>

#include <cmath>

#include "layout/headless_session.h"
#include "layout/placement/coverage_check.h"
#include "layout/placement/laser_placement.h"
#include "layout/placement/plan_drawing.h"
#include "layout/placement/smart_placement.h"

using namespace parvel;

namespace {

ZoneTable table(const QStringList& rows) {
  ZoneTable t(int(rows.size()), 4);
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells = rows[r].split(u';');
    for (int c = 0; c < cells.size(); ++c) t.setText(r, c, cells[c]);
  }
  return t;
}

const QStringList kCoverage = {";0;3;600", "400;10;;18", "204.00;8;;", "200.00;10;;", "196.00;8;;", "0;10;;"};
const QStringList kDiameter = {";0;3;600", "400;0.07;;0.10", "204.00;0.05;;", "200.00;0.07;;",
                               "196.00;0.05;;", "0;0.07;;"};

void drawInto(const DotPlan& plan, benchmark::State& state) {
  HeadlessSession session;
  state.ResumeTiming();
  drawPlan(session.cad, plan, {0, 0, 0});
  state.PauseTiming();
}

void laser(benchmark::State& state, bool random) {
  TargetField field;
  field.build(table(kCoverage), {Transition::Curve1, 1.2, 1, 2});
  LaserFieldInput in;
  in.diameter = 0.05f;
  in.gap = 0.012f;
  in.random = random;
  in.irregular = !random;
  in.uniformity = 5;
  const double S = laserBlockSide(in);
  in.length = float(S * std::round(600 / S));
  in.width = float(S * std::round(400 / S));
  std::size_t dots = 0;
  for (auto _ : state) {
    GroupTiles tiles;
    std::mt19937 rng(1);
    DotPlan plan = planLaserField(in, field, tiles, rng);
    const CoverageCheck check = checkCoverage(plan, field, std::max(2.0, 4 * S));
    benchmark::DoNotOptimize(check.worstError);
    dots = plan.count();
    state.PauseTiming();
    drawInto(plan, state);
    state.ResumeTiming();
  }
  state.counters["dots"] = double(dots);
}

void BM_LaserUniform600x400(benchmark::State& state) { laser(state, false); }
void BM_LaserRandom600x400(benchmark::State& state) { laser(state, true); }

void BM_Smart600x400(benchmark::State& state) {
  TargetField field;
  field.build(table(kDiameter), {});
  SmartFieldInput in;
  in.pitchX1 = 0.154f;
  in.pitchX2 = 0.104f;
  in.pitchY1 = 0.19f;
  in.pitchY2 = 0.12f;
  in.length = 600;
  in.width = 400;
  std::size_t dots = 0;
  for (auto _ : state) {
    DotPlan plan = planSmartField(in, field);
    dots = plan.count();
    state.PauseTiming();
    drawInto(plan, state);
    state.ResumeTiming();
  }
  state.counters["dots"] = double(dots);
}

}  // namespace

BENCHMARK(BM_LaserUniform600x400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LaserRandom600x400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Smart600x400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
