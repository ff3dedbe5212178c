/*
 * Wraps every event dispatch in a handler for std::bad_alloc, so a command that runs out of memory
 * is reported and the event loop carries on.
 */
#include "guarded_application.h"

#include <cstdio>
#include <new>

namespace parvel {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::setOutOfMemoryReporter(std::function<void()> report) { report_ = std::move(report); }

QString outOfMemoryText() {
  return QStringLiteral("内存不足，这一步操作未能完成。程序中的数据仍是操作之前的样子。");
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    // What the command held is freed by now; the message needs little.
    try {
      if (report_) {
        report_();
      } else {
        // With no reporter, the text goes to stderr in the local 8-bit encoding.
        std::fprintf(stderr, "%s\n", outOfMemoryText().toLocal8Bit().constData());
      }
    } catch (const std::bad_alloc&) {
      // Building the report can itself run out of memory; a fixed literal needs no allocation.
      std::fputs("out of memory\n", stderr);
    }
    // The event counts as not handled.
    return false;
  }
}

}  // namespace parvel
