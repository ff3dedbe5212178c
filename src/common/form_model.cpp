/*
 * Keeps every control in one vector with a hash from name to position, and turns each designer
 * action into a state change, then a changed() call for bound widgets, then the subclass hook that
 * runs the control's rules. Rule-side setters call only changed(), so they run no rule themselves.
 * Controls are only appended, so the positions stored in the hash stay valid.
 */
#include "form_model.h"

#include <stdexcept>

namespace parvel {

void FormModel::setCaption(const QString& caption) {
  caption_ = caption;
  if (onCaptionChanged) onCaptionChanged();
}

const Control& FormModel::control(const QString& name) const {
  auto it = index_.find(name);
  // An unknown name throws rather than giving a default; callers that are unsure can test with
  // has() first.
  if (it == index_.end()) throw std::out_of_range("no control " + name.toStdString());
  return controls_[*it];
}

Control& FormModel::mutableControl(const QString& name) {
  return const_cast<Control&>(control(name));
}

void FormModel::setText(const QString& name, const QString& text) {
  Control& c = mutableControl(name);
  if (c.text == text) return;  // an unchanged text raises no event, as in an edit box
  c.text = text;
  // Widgets are told before the rule runs, so a rule that reads or changes other controls sees
  // this text already stored.
  changed(name);
  textChanged(name);
}

void FormModel::setTextSilently(const QString& name, const QString& text) {
  // Unlike setText, this notifies widgets even when the text is unchanged.
  mutableControl(name).text = text;
  changed(name);
}

void FormModel::select(const QString& name, int index) {
  Control& c = mutableControl(name);
  // Only -1 (no selection) through items.size() - 1 is accepted: with items {A, B}, index 2 is
  // ignored and -1 clears the text.
  if (index < -1 || index >= c.items.size()) return;
  if (c.selected == index) return;
  c.selected = index;
  // A combo's text mirrors its selected item, so text() reads the shown value.
  c.text = index >= 0 ? c.items[index] : QString();
  changed(name);
  selectionChanged(name);
}

void FormModel::setChecked(const QString& name, bool checked) {
  Control& c = mutableControl(name);
  if (c.kind == ControlKind::Radio) {
    if (!checked) {  // clearing raises no click: no rule of the set runs for it
      c.checked = false;
      changed(name);
      return;
    }
    // Sets are keyed by radioGroup alone, not by the enclosing group box, and only the controls
    // that were actually checked are notified.
    for (Control& other : controls_) {
      if (&other != &c && other.kind == ControlKind::Radio && other.radioGroup == c.radioGroup &&
          other.checked) {
        other.checked = false;
        changed(other.name);
      }
    }
    c.checked = true;
    changed(name);
    // clicked runs even when this button was already checked, since there is no early return for
    // radios.
    clicked(name);
    return;
  }
  if (c.checked == checked) return;
  c.checked = checked;
  changed(name);
  clicked(name);
}

void FormModel::click(const QString& name) { clicked(name); }

void FormModel::setEnabled(const QString& name, bool enabled) {
  mutableControl(name).enabled = enabled;
  changed(name);
}

void FormModel::setVisible(const QString& name, bool visible) {
  mutableControl(name).visible = visible;
  changed(name);
}

void FormModel::setLabel(const QString& name, const QString& label) {
  mutableControl(name).label = label;
  changed(name);
}

Control& FormModel::add(Control c) {
  if (index_.contains(c.name)) throw std::logic_error("duplicate control " + c.name.toStdString());
  // The stored position is the index the control is about to take; the returned reference holds
  // only until the next add, as push_back may reallocate.
  index_.insert(c.name, controls_.size());
  controls_.push_back(std::move(c));
  return controls_.back();
}

Control& FormModel::addEdit(const QString& name, const QString& label, const QString& text,
                            const QString& group) {
  Control c;
  c.name = name; c.kind = ControlKind::Edit; c.label = label; c.text = text; c.group = group;
  return add(std::move(c));
}

Control& FormModel::addCombo(const QString& name, const QString& label, const QStringList& items,
                             int selected, const QString& group) {
  Control c;
  c.name = name; c.kind = ControlKind::Combo; c.label = label; c.items = items;
  // items.value gives an empty string for an index out of range, so a bad selected is stored but
  // leaves the text empty.
  c.selected = selected; c.text = selected >= 0 ? items.value(selected) : QString(); c.group = group;
  return add(std::move(c));
}

Control& FormModel::addCheck(const QString& name, const QString& label, bool checked,
                             const QString& group) {
  Control c;
  c.name = name; c.kind = ControlKind::Check; c.label = label; c.checked = checked; c.group = group;
  return add(std::move(c));
}

Control& FormModel::addRadio(const QString& name, const QString& label, bool checked,
                             const QString& radioGroup, const QString& group) {
  Control c;
  c.name = name; c.kind = ControlKind::Radio; c.label = label; c.checked = checked;
  c.radioGroup = radioGroup; c.group = group;
  return add(std::move(c));
}

Control& FormModel::addButton(const QString& name, const QString& label) {
  Control c;
  c.name = name; c.kind = ControlKind::Button; c.label = label; c.text = label;
  return add(std::move(c));
}

Control& FormModel::addGroup(const QString& name, const QString& caption, const QString& parent) {
  Control c;
  c.name = name; c.kind = ControlKind::Group; c.label = caption; c.text = caption; c.group = parent;
  return add(std::move(c));
}

Control& FormModel::addLabel(const QString& name, const QString& text, const QString& group) {
  Control c;
  c.name = name; c.kind = ControlKind::Label; c.text = text; c.label = text; c.group = group;
  return add(std::move(c));
}

Control& FormModel::addPicture(const QString& name, const QString& resource, const QString& group) {
  Control c;
  c.name = name; c.kind = ControlKind::Picture; c.text = resource; c.group = group;
  return add(std::move(c));
}

}  // namespace parvel
