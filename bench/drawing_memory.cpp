// Peak memory of a drawing holding 10,000,000 dots: the process's peak
// resident size (VmHWM) before and after, per dot. The spatial index is
// built by a query, so its share is counted too.
//   parvel_bench_drawing_memory [circles|ellipses|bars|ellipses-double|bars-double] [COUNT]
// circles, ellipses and bars are drawn by the dot primitives, with sizes as
// the windows hand them over (32-bit floats). The -double kinds call the
// automation with sizes no float holds (a slanted or computed shape), which
// the drawing keeps in its general records.
#include <QCoreApplication>
#include <QRectF>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "cad/automation.h"
#include "cad/cad_connection.h"
#include "cad/dot_primitives.h"
#include "cad/drawing.h"
#include "common/scripted_interaction.h"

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
  parvel::ScriptedInteraction ui;
  CadConnection cad;
  cad.ConnectCad(ui, [&] { return &app; });
  Document* doc = app.ActiveDocument();
  ModelSpace* ms = doc->modelSpace();
  const long long before = peakKiB();

  for (long long i = 0; i < count; ++i) {
    const CadPoint centre{double(i / columns) * 0.5, double(i % columns) * 0.5, 0};
    const float grow = float(i % columns) / columns;  // dots grow across the plate
    if (kind == "bars") {
      DrawBarDot(cad, centre, 0.28f + 0.1f * grow, 0.05f);
    } else if (kind == "ellipses") {
      DrawEllipseDot(cad, centre, 0.4f + 0.1f * grow, 0.2f);
    } else if (kind == "bars-double") {
      Entity e = ms->AddLightweightPolyline({centre.x - 0.1, centre.y - 0.1, centre.x + 0.1, centre.y + 0.1});
      e.setConstantWidth(0.05);
    } else if (kind == "ellipses-double") {
      ms->AddEllipse(centre, {0.2, 0, 0}, 0.5);
    } else {
      DrawCircleDot(cad, centre, 0.1f + 0.1f * grow);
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
