// parvel-cad: the built-in CAD window on its own, for trying it by hand.
//   parvel-cad [FILE.dxf] [--demo-dots N]
// --demo-dots fills a plate-like grid of N circles to try the view on.
#include <QMessageBox>
#include <QStringList>
#include <cmath>

#include "cad/drawing.h"
#include "cad_window.h"
#include "gui/guarded_application.h"
#include "gui/qt_translations.h"

using namespace parvel::cad;

namespace {
void addDemoDots(Document& doc, long long count) {
  const int columns = std::max(1, int(std::sqrt(double(count) * 1.25)));
  const double pitch = 0.2;
  Drawing& d = doc.drawing();
  d.reserve(std::size_t(count));
  for (long long i = 0; i < count; ++i) {
    const int col = int(i % columns), row = int(i / columns);
    // Dots grow away from the left edge, as on a plate lit from there.
    const double r = 0.02 + 0.07 * col / columns;
    d.addCircle(col * pitch, row * pitch, 0, r);
  }
  doc.setModified(false);
}
}  // namespace

int main(int argc, char** argv) {
  parvel::GuardedApplication qtApp(argc, argv);
  qtApp.setOutOfMemoryReporter([] { QMessageBox::critical(nullptr, QStringLiteral("Parvel CAD"), parvel::outOfMemoryText()); });
  parvel::installQtTranslations(qtApp);
  Application* app = launchCadWindow();
  CadWindow* window = launchedCadWindow();
  const QStringList args = qtApp.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--demo-dots") && i + 1 < args.size()) {
      addDemoDots(*app->ActiveDocument(), args[++i].toLongLong());
    } else {
      window->openDrawingFile(args[i]);
    }
  }
  window->show();
  window->zoomExtents();
  return qtApp.exec();
}
