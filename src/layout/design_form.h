#pragma once
// Base of every design window's model: the window's controls plus its OK and
// Cancel commands. OK hides the window first (through onHide), then works
// with the process's CAD connection and layout parameters.
#include <functional>

#include "common/form_model.h"
#include "layout/design_context.h"

namespace parvel {

class DesignForm : public FormModel {
 public:
  using FormModel::FormModel;

  // The OK button's command ("按钮_确定").
  virtual void ok(DesignContext& context) = 0;
  // Cancel hides the window; every field keeps its value.
  virtual void cancel() { hide(); }

  std::function<void()> onHide;  // set by the Qt window

 protected:
  void hide() {
    if (onHide) onHide();
  }
};

}  // namespace parvel
