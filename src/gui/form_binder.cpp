/*
 * Ties widgets under a root widget to a FormModel's controls by objectName, and can also create
 * default widgets for controls that have none. FormBinding, a QObject child of the root, records
 * the bound widgets and caption labels per control name. It pushes model state into them through
 * sync() and forwards user input back through the model's own setters. The model's
 * onControlChanged and onCaptionChanged callbacks are pointed at the binding through a guarded
 * pointer. FormBuilder walks the controls once, creating group boxes on demand before their
 * members, and either places each widget at its geometry or appends it as a grid row.
 */
#include "form_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace parvel {

namespace {

// Dynamic property that marks a widget as bound and holds its control name. A second bindAll skips
// marked widgets, and the binding's destructor clears the mark.
const char* const kBoundProperty = "parvelBoundControl";

// Lives as a child of the bound root, so the binding ends with the widgets.
class FormBinding : public QObject {
 public:
  // Parenting to root means deleting root also deletes the binding.
  FormBinding(FormModel& model, QWidget* root) : QObject(root), model_(&model), root_(root) {
    setObjectName(QStringLiteral("parvelFormBinding"));
  }
  // The model is not touched here: it may already be gone. Its callbacks
  // hold a guarded pointer to this binding and turn into no-ops.
  ~FormBinding() override {
    // Clearing the mark lets a later binding take these widgets again.
    for (const QPointer<QWidget>& w : widgets_)
      if (w) w->setProperty(kBoundProperty, QVariant());
  }

  FormModel* model() const { return model_; }

  // unbindForm calls this before delete, while the model is known to be alive. With model_ null,
  // every signal handler and sync returns early.
  void detach() {
    if (!model_) return;
    model_->onControlChanged = nullptr;
    model_->onCaptionChanged = nullptr;
    model_ = nullptr;
  }

  // Each control name may match several widgets, and all of them are bound. The model's callbacks
  // are replaced on every call, so only the binding bound last to this model hears its changes.
  void bindAll() {
    for (const Control& c : model_->controls()) {
      const QList<QWidget*> found = root_->findChildren<QWidget*>(c.name);
      for (QWidget* w : found) bindWidget(c.name, w);
      if (QWidget* caption = root_->findChild<QWidget*>(captionLabelName(c.name)))
        captions_.insert(c.name, caption);
      sync(c.name);
    }
    // If root is destroyed without unbindForm, this pointer goes null and the lambdas left in the
    // model do nothing.
    QPointer<FormBinding> self(this);
    model_->onControlChanged = [self](const QString& name) {
      if (self) self->sync(name);
    };
    model_->onCaptionChanged = [self] {
      if (self) self->syncCaption();
    };
    syncCaption();
  }

  // A name the model does not have is ignored.
  void sync(const QString& name) {
    if (!model_ || !model_->has(name)) return;
    const Control& c = model_->control(name);
    for (const QPointer<QWidget>& w : widgets_.values(name))
      if (w) syncWidget(c, w);
    // Only a QLabel caption takes the label text; any caption widget follows enabled and visible.
    if (QPointer<QWidget> caption = captions_.value(name)) {
      if (auto* label = qobject_cast<QLabel*>(caption.data())) label->setText(c.label);
      caption->setEnabled(c.enabled);
      caption->setVisible(c.visible);
    }
  }

 private:
  void syncCaption() {
    // An empty model caption leaves the window title as it is rather than clearing it.
    if (model_ && !model_->caption().isEmpty()) root_->window()->setWindowTitle(model_->caption());
  }

  // Buttons, checks and radios show the control's label; every other kind, e.g. Label or Group,
  // shows its text.
  static QString captionText(const Control& c) {
    switch (c.kind) {
      case ControlKind::Button:
      case ControlKind::Check:
      case ControlKind::Radio: return c.label;
      default: return c.text;
    }
  }

  void syncWidget(const Control& c, QWidget* w) {
    // The blocker stops every signal of the widget while it is written, not just the ones this
    // binding connects.
    const QSignalBlocker block(w);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (edit->text() != c.text) edit->setText(c.text);  // keeps the cursor while typing
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      QStringList current;
      for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
      // An empty item list in the model leaves the combo's items alone. A different list replaces
      // them all, and an equal list is not rebuilt.
      if (!c.items.isEmpty() && current != c.items) {
        combo->clear();
        combo->addItems(c.items);
      }
      if (combo->currentIndex() != c.selected) combo->setCurrentIndex(c.selected);
      // Only editable combos take the control's text. This runs after the index change, because
      // choosing an index also replaces the edit text.
      if (combo->isEditable() && combo->currentText() != c.text) combo->setEditText(c.text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text() != captionText(c)) button->setText(captionText(c));
      // Only Check and Radio controls carry a checked state; a plain button takes just the label.
      if (c.kind == ControlKind::Check || c.kind == ControlKind::Radio)
        button->setChecked(c.checked);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      group->setTitle(captionText(c));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      // A Picture control's text is a file path; a path that does not load keeps the previous
      // pixmap.
      if (c.kind == ControlKind::Picture) {
        QPixmap picture(c.text);
        if (!picture.isNull()) label->setPixmap(picture);
      } else if (label->text() != captionText(c)) {
        label->setText(captionText(c));
      }
    }
    // Applied to every widget, including kinds matched by none of the branches above.
    w->setEnabled(c.enabled);
    w->setVisible(c.visible);
  }

  void bindWidget(const QString& name, QWidget* w) {
    // A widget already marked by a live binding is left alone, so calling bindAll again binds only
    // the new widgets.
    if (w->property(kBoundProperty).isValid()) return;
    w->setProperty(kBoundProperty, name);
    widgets_.insert(name, w);
    // Only signals raised by the designer are connected: programmatic
    // updates below never reach the model.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // The model may change or reject the text; sync then shows whatever the model kept.
      connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
        if (!model_) return;
        model_->setText(name, text);
        sync(name);
      });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // activated fires for a user choice, never for setCurrentIndex.
      connect(combo, &QComboBox::activated, this, [this, name](int index) {
        if (!model_) return;
        model_->select(name, index);
        sync(name);
      });
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
      radio->setAutoExclusive(false);  // the model keeps its radio sets exclusive
      // With autoExclusive off, clicking a checked radio unchecks it; the model is told true, and
      // sync checks it again.
      connect(radio, &QRadioButton::clicked, this, [this, name] {
        if (!model_) return;
        model_->setChecked(name, true);
        sync(name);
      });
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      // checked is the box's state after the click.
      connect(check, &QCheckBox::clicked, this, [this, name](bool checked) {
        if (!model_) return;
        model_->setChecked(name, checked);
        sync(name);
      });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // A plain click changes no state shown here, so no sync follows.
      connect(button, &QAbstractButton::clicked, this, [this, name] {
        if (model_) model_->click(name);
      });
    }
  }

  FormModel* model_;
  QWidget* root_;
  // One control name can map to several widgets; a deleted widget's QPointer turns null and sync
  // skips it.
  QMultiHash<QString, QPointer<QWidget>> widgets_;
  QHash<QString, QPointer<QWidget>> captions_;
};

// Matching the model as well lets one root hold bindings for several models.
FormBinding* findBinding(FormModel& model, QWidget* root) {
  // FormBinding has no meta-object of its own, so findChildren<FormBinding*>
  // would hand back every child (layouts, group boxes) as one.
  for (QObject* child : root->children())
    if (auto* b = dynamic_cast<FormBinding*>(child); b && b->model() == &model) return b;
  return nullptr;
}

// Where the controls of one group go, created on demand.
class FormBuilder {
 public:
  FormBuilder(FormModel& model, QWidget* root) : model_(model), root_(root) {}

  // Controls are created in model order. A name that already exists anywhere under root is
  // skipped, so calling build again creates only what is missing.
  void build() {
    for (const Control& c : model_.controls())
      if (!exists(c.name)) create(c);
    // Absolutely placed children are outside any layout, so their container would not grow to show
    // them. Its minimum size is widened to their bounding box plus 8 pixels: children reaching x
    // 199 and y 99 give at least 207×107.
    for (QWidget* container : absoluteContainers_) {
      if (!container) continue;
      const QRect used = container->childrenRect();
      container->setMinimumSize(container->minimumSize().expandedTo(
          QSize(used.right() + 8, used.bottom() + 8)));
    }
  }

 private:
  bool exists(const QString& name) const { return root_->findChild<QWidget*>(name) != nullptr; }

  static bool placed(const Control& c) { return c.geometry.isValid(); }

  // An empty or unknown group, or a group that names a non-Group control, puts the control under
  // root. A group not built yet is created first through create(), so nested groups come up parent
  // first.
  QWidget* container(const QString& group) {
    if (group.isEmpty() || !model_.has(group)) return root_;
    if (QWidget* w = root_->findChild<QWidget*>(group)) return w;
    const Control& g = model_.control(group);
    if (g.kind != ControlKind::Group) return root_;
    create(g);
    return root_->findChild<QWidget*>(group);
  }

  // Grids are cached per container, and a cached layout that was deleted is replaced. A container
  // whose layout is not a grid gets a margin-free holder widget appended to that layout, and the
  // grid goes inside the holder.
  QGridLayout* gridOf(QWidget* parent) {
    if (auto it = grids_.find(parent); it != grids_.end() && *it) return *it;
    QGridLayout* grid = nullptr;
    if (!parent->layout()) {
      grid = new QGridLayout(parent);
    } else if (auto* existing = qobject_cast<QGridLayout*>(parent->layout())) {
      grid = existing;
    } else {
      auto* holder = new QWidget(parent);
      grid = new QGridLayout(holder);
      grid->setContentsMargins(0, 0, 0, 0);
      parent->layout()->addWidget(holder);
    }
    grids_.insert(parent, grid);
    return grid;
  }

  void create(const Control& c) {
    QWidget* parent = container(c.group);
    QWidget* field = nullptr;
    QLabel* caption = nullptr;
    switch (c.kind) {
      case ControlKind::Edit:
        field = new QLineEdit(c.text, parent);
        break;
      case ControlKind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->addItems(c.items);
        combo->setCurrentIndex(c.selected);
        field = combo;
        break;
      }
      case ControlKind::Check:
        field = new QCheckBox(c.label, parent);
        break;
      case ControlKind::Radio:
        field = new QRadioButton(c.label, parent);
        break;
      case ControlKind::Button: {
        auto* button = new QPushButton(c.label, parent);
        button->setAutoDefault(false);  // Enter in an edit box presses nothing
        field = button;
        break;
      }
      case ControlKind::Label:
        field = new QLabel(c.text, parent);
        break;
      case ControlKind::Group:
        field = new QGroupBox(c.text, parent);
        break;
      case ControlKind::Picture: {
        auto* label = new QLabel(parent);
        label->setFrameShape(QFrame::StyledPanel);
        field = label;
        break;
      }
      case ControlKind::Grid:
        field = new QTableWidget(parent);
        break;
    }
    // This name is what exists() checks on a later build and what bindForm matches.
    field->setObjectName(c.name);
    // Only edits and combos with a non-empty label get a separate caption; the other kinds show
    // their label or text themselves.
    const bool withCaption =
        (c.kind == ControlKind::Edit || c.kind == ControlKind::Combo) && !c.label.isEmpty();
    if (withCaption) {
      caption = new QLabel(c.label, parent);
      caption->setObjectName(captionLabelName(c.name));
      // The buddy lets a mnemonic in the caption move focus to the field.
      caption->setBuddy(field);
    }

    if (placed(c)) {
      field->setGeometry(c.geometry);
      if (caption) {
        const int width = caption->sizeHint().width();
        const QRect g = c.geometry;
        // The caption goes 4 pixels left of the field when it fits; otherwise it goes above the
        // field. A field at x 100 with a 60-wide caption puts the caption at x 36; at x 30 it
        // would start at -34, so it goes above.
        if (g.left() - width - 4 >= 0)
          caption->setGeometry(g.left() - width - 4, g.top(), width, g.height());
        else
          caption->setGeometry(g.left(), g.top() - caption->sizeHint().height(), width,
                               caption->sizeHint().height());
      }
      // Recorded so build() can grow this container to fit its placed children.
      absoluteContainers_.append(parent);
      return;
    }
    QGridLayout* grid = gridOf(parent);
    // Each unplaced control takes a new row: caption in column 0 and field in column 1, or a field
    // spanning both columns.
    const int row = grid->rowCount();
    if (caption) {
      grid->addWidget(caption, row, 0);
      grid->addWidget(field, row, 1);
    } else {
      grid->addWidget(field, row, 0, 1, 2);
    }
  }

  FormModel& model_;
  QWidget* root_;
  QHash<QWidget*, QPointer<QGridLayout>> grids_;
  QList<QPointer<QWidget>> absoluteContainers_;
};

}  // namespace

// Control "total" gets the caption name "total#caption".
QString captionLabelName(const QString& controlName) { return controlName + QStringLiteral("#caption"); }

// Reuses this model's binding under root if there is one, so a repeat call extends it rather than
// adding a second.
void bindForm(FormModel& model, QWidget* root) {
  FormBinding* binding = findBinding(model, root);
  if (!binding) binding = new FormBinding(model, root);
  binding->bindAll();
}

void unbindForm(FormModel& model, QWidget* root) {
  if (FormBinding* binding = findBinding(model, root)) {
    binding->detach();
    delete binding;
  }
}

// A temporary builder, so its grid and container caches last only for this call.
QWidget* buildFormWidgets(FormModel& model, QWidget* root) {
  FormBuilder(model, root).build();
  return root;
}

}  // namespace parvel
