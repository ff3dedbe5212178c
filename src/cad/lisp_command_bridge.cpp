/*
 * Builds the single LISP line that loads the program's module from the program directory and calls
 * one c: command, and reads such a line back. Writing doubles each backslash of the directory;
 * reading matches only that exact shape, undoes the doubling and requires the same directory.
 */
#include "lisp_command_bridge.h"

#include <QDir>
#include <QRegularExpression>

#include "automation.h"
#include "cad_connection.h"

namespace parvel::cad {

namespace {
const QString kModule = QStringLiteral("parvel.vlx");
}

QString lispCommandLine(const QString& programDirectory, const QString& command) {
  QString dir = programDirectory;
  // For example, C:\P gives (load"C:\\P\\parvel.vlx")(c:NAME) followed by a space.
  dir.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return QStringLiteral("(load\"") + dir + QStringLiteral("\\\\") + kModule + QStringLiteral("\")(c:") + command +
         QStringLiteral(") ");
}

void LispCommandBridge(CadConnection& cad, const QString& programDirectory, const QString& command) {
  Application* app = cad.application();
  // With no application or no active document nothing is sent, but the drawing window is still
  // brought to the front.
  Document* doc = app ? app->ActiveDocument() : nullptr;
  if (doc) doc->SendCommand(lispCommandLine(programDirectory, command));
  cad.BringCadToFront();
}

std::optional<QString> lispLineCommand(const QString& line, const QString& programDirectory) {
  static const QRegularExpression form(
      QStringLiteral(R"(^\(load"((?:[^"\\]|\\\\)*)\\\\parvel\.vlx"\)\(c:([A-Za-z0-9_]+)\)$)"));
  const QRegularExpressionMatch m = form.match(line.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  QString dir = m.captured(1);
  dir.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
  // The module is the drawing's own command set, and only where the program is.
  if (dir != programDirectory && QDir::cleanPath(dir) != QDir::cleanPath(programDirectory)) return std::nullopt;
  return m.captured(2);
}

}  // namespace parvel::cad
