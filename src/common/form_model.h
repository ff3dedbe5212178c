#pragma once
// A window's behaviour without widgets: each control's state under the
// control's own name, and the events a designer's typing and clicking raise.
// The Qt window binds widgets to this model; tests and the batch tool drive it
// directly, so the rules are written once.
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace parvel {

enum class ControlKind { Edit, Combo, Check, Radio, Button, Label, Group, Picture, Grid };

struct Control {
  QString name;
  ControlKind kind = ControlKind::Edit;
  QString label;       // caption shown beside or on the control
  QString text;        // edit text, label text, group caption, picture resource
  bool checked = false;
  int selected = -1;   // combo box
  QStringList items;   // combo box
  bool enabled = true;
  bool visible = true;
  QString group;       // name of the enclosing group box, if any
  QString radioGroup;  // radio buttons of one set share this key
  QRect geometry;      // place in the window, where the system fixes it
};

class FormModel {
 public:
  explicit FormModel(QString caption = {}) : caption_(std::move(caption)) {}
  virtual ~FormModel() = default;
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  const QString& caption() const { return caption_; }
  void setCaption(const QString& caption);

  bool has(const QString& name) const { return index_.contains(name); }
  const Control& control(const QString& name) const;
  const std::vector<Control>& controls() const { return controls_; }

  QString text(const QString& name) const { return control(name).text; }
  bool checked(const QString& name) const { return control(name).checked; }
  int selected(const QString& name) const { return control(name).selected; }
  bool enabled(const QString& name) const { return control(name).enabled; }
  bool visible(const QString& name) const { return control(name).visible; }

  // Designer actions: they change the state and run the control's rules.
  void setText(const QString& name, const QString& text);      // edit box typing
  void select(const QString& name, int index);                 // combo box
  void setChecked(const QString& name, bool checked);          // check box / radio
  void click(const QString& name);                             // button

  // State changes made by rules (no event of their own unless the rule
  // writes a field whose own rule must run, which setText does).
  void setEnabled(const QString& name, bool enabled);
  void setVisible(const QString& name, bool visible);
  void setLabel(const QString& name, const QString& label);
  // Sets a text without raising its text-changed event.
  void setTextSilently(const QString& name, const QString& text);

  // Called after any control's state changed, for bound widgets.
  std::function<void(const QString& name)> onControlChanged;
  std::function<void()> onCaptionChanged;

 protected:
  Control& add(Control c);
  Control& addEdit(const QString& name, const QString& label, const QString& text,
                   const QString& group = {});
  Control& addCombo(const QString& name, const QString& label, const QStringList& items,
                    int selected, const QString& group = {});
  Control& addCheck(const QString& name, const QString& label, bool checked,
                    const QString& group = {});
  Control& addRadio(const QString& name, const QString& label, bool checked,
                    const QString& radioGroup, const QString& group = {});
  Control& addButton(const QString& name, const QString& label);
  Control& addGroup(const QString& name, const QString& caption, const QString& parent = {});
  Control& addLabel(const QString& name, const QString& text, const QString& group = {});
  Control& addPicture(const QString& name, const QString& resource, const QString& group = {});
  Control& mutableControl(const QString& name);

  // Event hooks for subclasses.
  virtual void textChanged(const QString& /*name*/) {}
  virtual void selectionChanged(const QString& /*name*/) {}
  virtual void clicked(const QString& /*name*/) {}  // buttons, check boxes, radio buttons

  void changed(const QString& name) {
    if (onControlChanged) onControlChanged(name);
  }

 private:
  QString caption_;
  std::vector<Control> controls_;
  QHash<QString, size_t> index_;
};

}  // namespace parvel
