#pragma once
// Draws the parameter sketch or example picture a layout window's model
// names in one of its picture controls: small line drawings painted here
// rather than shipped as image files.
#include <QPointer>
#include <QWidget>

#include "common/form_model.h"
#include "gui/shape_sketches.h"

namespace parvel {

class LayoutPictureView : public QWidget {
 public:
  // Shows the picture named by `control`'s text; repaints when it changes.
  LayoutPictureView(FormModel& model, const QString& control, QWidget* parent);

  // Paints the named picture into `area`, a sketch's sizes named by
  // `labels`; unknown names paint nothing.
  static void paintPicture(QPainter& painter, const QRectF& area, const QString& name,
                           const SketchLabels& labels = {});

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FormModel& model_;
  QString control_;
};

// Chains a repaint of `view` to the model's change callback, after the form
// binder has set it.
void repaintOnChange(FormModel& model, LayoutPictureView* view, const QString& control);

}  // namespace parvel
