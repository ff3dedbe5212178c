#include "about_window_model.h"

namespace parvel {

void AboutWindowModel::pointerOver(Label label) {
  // Straight from one label to the other swaps the highlight; the window
  // between them returns both to normal.
  highlighted_ = label;
}

QString AboutWindowModel::released(Label label) const {
  switch (label) {
    case Label::Web: return links_.webPage;
    case Label::Mail: return links_.mail;
    case Label::None: break;
  }
  return {};
}

}  // namespace parvel
