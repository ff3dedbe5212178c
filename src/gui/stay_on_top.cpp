#include "stay_on_top.h"

#include <QWindow>

namespace parvel {

namespace {
// Gives protected overrideWindowFlags a caller: it changes the widget's
// record of its flags without recreating the native window. Taken as a
// pointer to QWidget's own member, so no widget is cast to a type it is not.
struct FlagsAccess : QWidget {
  static constexpr auto overrideFlags = &FlagsAccess::overrideWindowFlags;
};
}  // namespace

void setStayOnTop(QWidget* window, bool onTop) {
  Qt::WindowFlags flags = window->windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
  if (QWindow* native = window->windowHandle()) {
    (window->*FlagsAccess::overrideFlags)(flags);
    native->setFlags(flags);
  } else {
    window->setWindowFlags(flags);
  }
}

}  // namespace parvel
