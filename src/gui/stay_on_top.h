#pragma once
#include <QWidget>

namespace parvel {

// Lifts (false) or restores (true) a window's stay-on-top setting. A shown
// window is told as it stands: setWindowFlags would make a new native
// window, which flickers and loses the focus a dialog opens over.
void setStayOnTop(QWidget* window, bool onTop);

}  // namespace parvel
