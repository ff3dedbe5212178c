// Saving 1,000,000 circles as DXF (and reading them back), against a bare std::to_chars loop that
// writes the same entity bytes through the same kind of large buffer.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <random>
#include <vector>

#include "cad/drawing.h"
#include "cad/dxf_reader.h"
#include "cad/dxf_writer.h"

using namespace parvel::cad;

namespace {

constexpr int kCircles = 1'000'000;

struct Circles {
  std::vector<double> x, y, r;
};

// A plate-like field: jittered positions, sizes growing across the plate.
const Circles& circles() {
  static Circles* c = [] {
    auto* out = new Circles;
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    for (int i = 0; i < kCircles; ++i) {
      const int col = i / 1000, row = i % 1000;
      out->x.push_back(col * 0.5 + jitter(rng));
      out->y.push_back(row * 0.5 + jitter(rng));
      out->r.push_back(0.05 + 0.15 * col / 1000.0);
    }
    return out;
  }();
  return *c;
}

const Drawing& drawing() {
  static Drawing* d = [] {
    auto* out = new Drawing;
    const Circles& c = circles();
    for (int i = 0; i < kCircles; ++i) out->addCircle(c.x[i], c.y[i], 0, c.r[i]);
    return out;
  }();
  return *d;
}

QString target() { return QDir::temp().filePath("parvel_bench_save.dxf"); }

void BM_SaveDxf(benchmark::State& state) {
  const Drawing& d = drawing();
  QString error;
  for (auto _ : state) {
    if (!saveDxf(d, target(), &error)) state.SkipWithError(qPrintable(error));
  }
  state.counters["MB"] = double(QFile(target()).size()) / 1e6;
}
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

// The same CIRCLE records formatted with std::to_chars into a 1 MiB buffer
// and written with fwrite: the floor for any writer of these bytes.
void BM_BareToCharsLoop(benchmark::State& state) {
  const Circles& c = circles();
  const std::string path = target().toStdString() + ".bare";
  std::unique_ptr<char[]> buf(new char[1 << 20]);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::size_t used = 0;
    bytes = 0;
    auto lit = [&](std::string_view s) {
      std::memcpy(buf.get() + used, s.data(), s.size());
      used += s.size();
    };
    for (int i = 0; i < kCircles; ++i) {
      if (used > (1 << 20) - 256) {
        bytes += std::fwrite(buf.get(), 1, used, f);
        used = 0;
      }
      lit("  0\nCIRCLE\n  5\n");
      char* h = buf.get() + used;
      used = std::size_t(std::to_chars(h, h + 16, 0x100 + i, 16).ptr - buf.get());
      for (char* p = h; p < buf.get() + used; ++p)
        if (*p >= 'a') *p = char(*p - 32);  // handles in upper-case hex
      lit("\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 10\n");
      used = std::size_t(std::to_chars(buf.get() + used, buf.get() + used + 32, c.x[i]).ptr - buf.get());
      lit("\n 20\n");
      used = std::size_t(std::to_chars(buf.get() + used, buf.get() + used + 32, c.y[i]).ptr - buf.get());
      lit("\n 30\n0\n 40\n");
      used = std::size_t(std::to_chars(buf.get() + used, buf.get() + used + 32, c.r[i]).ptr - buf.get());
      lit("\n");
    }
    bytes += std::fwrite(buf.get(), 1, used, f);
    std::fclose(f);
  }
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_BareToCharsLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

// Reading the saved file back (what opening a plate costs).
void BM_LoadDxf(benchmark::State& state) {
  QString error;
  if (!saveDxf(drawing(), target(), &error)) state.SkipWithError(qPrintable(error));
  std::size_t count = 0;
  for (auto _ : state) {
    Drawing d;
    int skipped = 0;
    if (!loadDxf(target(), d, &error, &skipped)) state.SkipWithError(qPrintable(error));
    count = d.count();
  }
  state.counters["entities"] = double(count);
}
BENCHMARK(BM_LoadDxf)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
