/*
 * Runs typed command lines against a headless drawing application. It opens the given DXF, or a
 * new drawing when none is given, and sends each line to the document as if typed followed by a
 * carriage return. The host's output lines are echoed to stdout, and the drawing is saved when -o
 * is given. Usage errors return status 2 before any drawing is touched.
 */
#include <QFileInfo>

#include "batch_support.h"
#include "cad/automation.h"
#include "cad/dxf_writer.h"
#include "cad/headless_host.h"

namespace parvel::batch {

int runCad(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const QString prefix = QStringLiteral("parvel-batch: ");
  QString input, output;
  QStringList typed;
  bool seenCommand = false;
  try {
    for (int i = 0; i < arguments.size(); ++i) {
      const QString& a = arguments[i];
      if (a == QLatin1String("--command")) {
        // Every argument up to the next option is one typed line.
        seenCommand = true;
        while (i + 1 < arguments.size() && arguments[i + 1] != QLatin1String("-o") &&
               arguments[i + 1] != QLatin1String("--command"))
          typed << arguments[++i];
      } else if (a == QLatin1String("-o")) {
        if (!output.isEmpty()) throw UsageError{QStringLiteral("-o 只能给出一次")};
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) throw UsageError{QStringLiteral("-o 需要文件名")};
        output = arguments[++i];
      } else if (input.isEmpty() && !a.startsWith(u'-') && i == 0) {
        input = a;
      } else {
        throw UsageError{QStringLiteral("未知选项“%1”\n用法: parvel-batch cad [IN.dxf] --command TEXT... [-o OUT.dxf]").arg(a)};
      }
    }
    if (!seenCommand) throw UsageError{QStringLiteral("需要 --command TEXT...")};
  } catch (const UsageError& e) {
    err << prefix << e.message << '\n';
    return kUsage;
  }

  cad::HeadlessHost host;
  cad::Application app(&host);
  cad::Document* doc = input.isEmpty() ? app.documents()->Add() : app.documents()->Open(input);
  qsizetype printed = 0;
  // Prints only the host lines not yet printed; printed keeps the position across calls.
  auto flush = [&] {
    for (; printed < host.lines.size(); ++printed) out << host.lines[printed] << '\n';
    out.flush();
  };
  // When no document results, the host's collected errors are printed and the status is 1.
  if (!doc) {
    for (const QString& e : host.errors) err << prefix << e << '\n';
    return kWriteFailed;
  }
  // The running command reads its answers from the same queue, as a
  // designer's next lines answer its prompts.
  host.texts.assign(typed.begin(), typed.end());
  // Each line is removed from the queue before it is sent, so lines a command reads as answers to
  // its prompts are never sent again as commands.
  while (!host.texts.empty()) {
    const QString line = host.texts.front();
    host.texts.pop_front();
    doc->SendCommand(line + QLatin1Char('\r'));
    flush();
  }
  // Covers the case where the loop never runs, such as an empty --command list.
  flush();
  if (output.isEmpty()) return 0;
  QString error;
  if (!cad::saveDxf(doc->drawing(), output, &error)) {
    err << prefix << QStringLiteral("不能写入“%1”：%2").arg(output, error) << '\n';
    return kWriteFailed;
  }
  return 0;
}

}  // namespace parvel::batch
