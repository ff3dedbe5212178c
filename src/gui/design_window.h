#pragma once
// The Qt frame of every design window: a modeless dialog that stays above
// the other windows, shows its DesignForm through the form binder, runs the
// model's OK command on "按钮_确定" and its Cancel on "按钮_取消", Esc and the
// close box. Hiding never resets a field: the window is shown again as it
// was left until the main window destroys it.
//
// Plain windows are one line:
//   new DesignWindow(std::make_unique<MyForm>(), context, parent);
// Windows with their own pictures or grids pass Setup::Deferred, add their
// widgets (named after their controls) to formArea(), then call
// completeSetup(), which builds default widgets for the remaining controls
// and binds them all.
#include <QDialog>
#include <memory>

#include "layout/design_form.h"

namespace parvel {

class DesignWindow : public QDialog {
  Q_OBJECT
 public:
  enum class Setup { Now, Deferred };

  DesignWindow(std::unique_ptr<DesignForm> model, DesignContext& context,
               QWidget* parent = nullptr, Setup setup = Setup::Now);
  ~DesignWindow() override;

  DesignForm& model() { return *model_; }
  DesignContext& context() { return context_; }
  // The widget holding the form's controls (above the OK/Cancel row when the
  // model brings no buttons of its own).
  QWidget* formArea() const { return formArea_; }

  // Runs the OK command, as the OK button does.
  void runOk();

 protected:
  void completeSetup();
  // A window whose controls stand at fixed places: the form fills the
  // window, which the designer can neither resize nor maximise.
  void fixSize(const QSize& size);
  void reject() override;  // Esc: the model's Cancel
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<DesignForm> model_;
  DesignContext& context_;
  QWidget* formArea_ = nullptr;
  bool setUp_ = false;
};

}  // namespace parvel
