// Peak memory of a drawing holding 10,000,000 dots: the process's peak
// resident size (VmHWM) before and after, per dot. The spatial index is
// built by a query, so its share is counted too.
//   parvel_bench_drawing_memory [circles|bars|ellipses] [COUNT]
#include <QCoreApplication>
#include <QRectF>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "cad/automation.h"
#include "cad/drawing.h"

using namespace parvel::cad;

namespace {

long long peakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

long long currentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qt(argc, argv);
  const std::string kind = argc > 1 ? argv[1] : "circles";
  const long long count = argc > 2 ? std::stoll(argv[2]) : 10'000'000;
  const int columns = 4000;

  Application app;
  Document* doc = app.documents()->Add();
  ModelSpace* ms = doc->modelSpace();
  const long long before = peakKiB();

  for (long long i = 0; i < count; ++i) {
    const double x = double(i / columns) * 0.5, y = double(i % columns) * 0.5;
    if (kind == "bars") {
      Entity e = ms->AddLightweightPolyline({x - 0.1, y - 0.1, x + 0.1, y + 0.1});
      e.setConstantWidth(0.05);
    } else if (kind == "ellipses") {
      ms->AddEllipse({x, y, 0}, {0.2, 0, 0}, 0.5);
    } else {
      ms->AddCircle({x, y, 0}, 0.1 + 0.1 * double(i % columns) / columns);
    }
  }
  const long long afterAdd = peakKiB();
  int hits = 0;
  doc->drawing().query(QRectF(100, 100, 9, 9), [&](std::uint32_t) { ++hits; });
  const long long afterIndex = peakKiB();

  const double perDot = double(afterIndex - before) * 1024.0 / double(count);
  std::printf("%s: %lld entities\n", kind.c_str(), count);
  std::printf("peak RSS before %lld KiB, after adding %lld KiB, after first query %lld KiB (now %lld KiB)\n",
              before, afterAdd, afterIndex, currentKiB());
  std::printf("peak above the empty program: %.1f bytes per dot (storage alone %.1f)\n", perDot,
              double(afterAdd - before) * 1024.0 / double(count));
  std::printf("Drawing::memoryUsage(): %.1f bytes per dot; query found %d\n",
              double(doc->drawing().memoryUsage()) / double(count), hits);
  return 0;
}
