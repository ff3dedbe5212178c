#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "batch_run.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  const int status = parvel::batch::runBatch(arguments, out, err);
  out.flush();
  err.flush();
  return status;
}
