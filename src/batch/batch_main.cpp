#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "batch_run.h"

namespace {

// Qt's own notes (a missing runtime folder, say) would mix with the lines of
// messages a script reads from stderr; only its errors are kept.
void keepErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

int main(int argc, char* argv[]) {
  qInstallMessageHandler(keepErrorsOnly);
  // Printing and pictures need fonts, which need a GUI application; it runs
  // without a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  const int status = parvel::batch::runBatch(arguments, out, err);
  out.flush();
  err.flush();
  return status;
}
