#include "stay_on_top.h"

#include <QWindow>

namespace parvel {

namespace {
// Gives protected overrideWindowFlags a caller: it changes the widget's
// record of its flags without recreating the native window.
struct FlagsAccess : QWidget {
  using QWidget::overrideWindowFlags;
};
}  // namespace

void setStayOnTop(QWidget* window, bool onTop) {
  Qt::WindowFlags flags = window->windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
  if (QWindow* native = window->windowHandle()) {
    static_cast<FlagsAccess*>(window)->overrideWindowFlags(flags);
    native->setFlags(flags);
  } else {
    window->setWindowFlags(flags);
  }
}

}  // namespace parvel
