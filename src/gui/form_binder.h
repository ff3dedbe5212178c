#pragma once
// Binds Qt widgets to a widget-free window model (FormModel): a widget whose
// objectName equals a control's name shows that control's state, and the
// designer's typing and clicking on it reach the model as the model's own
// actions (setText, select, setChecked, click), so the rules run once, in
// the model.
//
//   QLineEdit     <-> Edit (text)            QComboBox   <-> Combo (items, selection)
//   QCheckBox     <-> Check (checked, label) QRadioButton<-> Radio (checked, label)
//   QPushButton    -> Button click (label)   QGroupBox / QLabel <- caption text
//
// Enabled and visible follow the model for every bound widget; the window
// caption follows the model's caption. A model change updates the widget
// with its signals blocked, so nothing loops back into the model.
#include <QString>
#include <QWidget>

#include "common/form_model.h"

namespace parvel {

// Binds every descendant of `root` named after one of the model's controls.
// May be called again after more widgets were added: widgets already bound
// are left as they are. The binding lives as long as `root`; the model must
// outlive `root`'s widgets or be unbound first (unbindForm).
void bindForm(FormModel& model, QWidget* root);

// Detaches the model from the widgets under `root` (the model's change
// callbacks are cleared; widget signals no longer reach it).
void unbindForm(FormModel& model, QWidget* root);

// Creates a default widget under `root` for every control that has none
// yet: group boxes nested by Control::group, a caption label plus the field
// for edits and combos, and check boxes, radio buttons, buttons, labels,
// pictures (a framed label) and grids (an empty table). A control with a
// geometry is placed there, relative to its group; the rest go into a grid
// layout of their group, one row each, in model order. Returns `root`.
// Call before bindForm.
QWidget* buildFormWidgets(FormModel& model, QWidget* root);

// objectName of the caption label buildFormWidgets puts beside an edit or a
// combo box; it follows the control's label, enabled and visible state.
QString captionLabelName(const QString& controlName);

}  // namespace parvel
