/*
 * Finds the program directory, taken from the environment override or the executable's folder,
 * with trailing separators removed.
 */
#include <QCoreApplication>
#include <QDir>

#include "process_state.h"

namespace parvel {

QString programDirectory() {
  const QString overridden = qEnvironmentVariable("PARVEL_PROGRAM_DIR");
  QString dir = overridden.isEmpty() ? QCoreApplication::applicationDirPath() : overridden;
  // A lone "/" is kept.
  while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
    dir.chop(1);
  return dir;
}

}  // namespace parvel
