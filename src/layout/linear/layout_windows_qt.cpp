#include "layout_windows_qt.h"

#include <QGroupBox>

#include "gui/design_window.h"
#include "layout_picture_view.h"
#include "linear_layout_window.h"
#include "lshape_layout_window.h"

namespace parvel {
namespace {

// A layout window whose two picture controls are drawn by LayoutPictureView;
// every other control gets the binder's default widget at the model's place.
class ShapeLayoutDialog : public DesignWindow {
 public:
  ShapeLayoutDialog(std::unique_ptr<ShapeLayoutForm> form, DesignContext& context,
                    QWidget* parent, QSize size)
      : DesignWindow(std::move(form), context, parent, Setup::Deferred) {
    DesignForm& model = this->model();
    QList<QGroupBox*> pictureGroups;
    QList<LayoutPictureView*> views;
    for (const QString& picture : {ShapeLayoutForm::kSketch, ShapeLayoutForm::kExample}) {
      const Control& control = model.control(picture);
      const Control& group = model.control(control.group);
      auto* box = new QGroupBox(group.text, formArea());
      box->setObjectName(group.name);
      box->setGeometry(group.geometry);
      auto* view = new LayoutPictureView(model, picture, box);
      view->setGeometry(control.geometry);
      pictureGroups << box;
      views << view;
    }
    completeSetup();
    // The picture groups lie over the stacked shape groups.
    for (QGroupBox* box : pictureGroups) box->raise();
    for (LayoutPictureView* view : views) repaintOnChange(model, view, view->objectName());
    fixSize(size);
  }
};

}  // namespace

QWidget* createLinearLayoutWindow(DesignContext& context, QWidget* parent) {
  return new ShapeLayoutDialog(std::make_unique<LinearLayoutWindow>(), context, parent, QSize(589, 360));
}

QWidget* createLShapeLayoutWindow(DesignContext& context, QWidget* parent) {
  return new ShapeLayoutDialog(std::make_unique<LShapeLayoutWindow>(), context, parent, QSize(589, 442));
}

}  // namespace parvel
