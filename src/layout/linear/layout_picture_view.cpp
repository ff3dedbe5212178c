/*
 * Paints a layout window's sketch or example picture, chosen by the name held in one model
 * control's text. paintPicture sends sketch names to paintShapeSketch and example names to a local
 * routine that draws columns of dots growing away from one or two light edges. repaintOnChange
 * wraps the model's existing change callback, so the view repaints only when its own control
 * changes. It must run after the binder has set that callback, because a later assignment would
 * drop the chain.
 */
#include "layout_picture_view.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "gui/shape_sketches.h"
#include "layout_pictures.h"

namespace parvel {
namespace {

const QColor kDot(40, 90, 170);
const QColor kLight(240, 170, 0);

// Columns of dots that grow away from the light; alternate columns shifted
// by half a pitch when staggered. Two-sided fields grow towards the middle.
void example(QPainter& p, const QRectF& a, bool twoSided, bool staggered) {
  // Insets leave room for the light bars on the sides.
  const QRectF field = a.adjusted(10, 8, -10, -8);
  p.setPen(QPen(kLight, 4));
  p.drawLine(QPointF(a.left() + 4, field.top()), QPointF(a.left() + 4, field.bottom()));
  if (twoSided) p.drawLine(QPointF(a.right() - 4, field.top()), QPointF(a.right() - 4, field.bottom()));

  // One-sided pictures grow over 8 steps; two-sided ones peak at the middle column, 5 steps from
  // either light. The radius runs from 1.2 up to 3.8.
  const int columns = twoSided ? 11 : 9;
  const int half = twoSided ? columns / 2 : columns - 1;  // steps from the light to the largest dot
  const double dx = field.width() / (columns - 1);
  const double pitch = field.height() / 8;
  p.setPen(Qt::NoPen);
  p.setBrush(kDot);
  for (int i = 0; i < columns; ++i) {
    const int fromLight = twoSided ? std::min(i, columns - 1 - i) : i;
    const double r = 1.2 + 2.6 * fromLight / half;
    // Shifted by distance from the light, so two-sided pictures stay mirror-symmetric.
    const bool shifted = staggered && fromLight % 2 == 1;
    const double x = field.left() + i * dx;
    // The 0.01 keeps rounding from dropping the bottom row.
    for (double y = field.top() + (shifted ? pitch / 2 : 0); y <= field.bottom() + 0.01; y += pitch)
      p.drawEllipse(QPointF(x, y), r, r);
  }
}

}  // namespace

LayoutPictureView::LayoutPictureView(FormModel& model, const QString& control, QWidget* parent)
    : QWidget(parent), model_(model), control_(control) {
  setObjectName(control);
  // paintEvent fills the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LayoutPictureView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setRenderHint(QPainter::Antialiasing);
  // Without the control, only the white frame shows.
  if (model_.has(control_))
    paintPicture(p, QRectF(rect()).adjusted(4, 4, -4, -4), model_.text(control_), sketchLabels(model_));
}

void LayoutPictureView::paintPicture(QPainter& p, const QRectF& area, const QString& name,
                                     const SketchLabels& labels) {
  // Save and restore keep the sketch's pen, brush and state off the caller's painter.
  p.save();
  if (name == pictures::kCircleSketch) paintShapeSketch(p, area, SketchShape::Circle, labels);
  else if (name == pictures::kEllipseSketch) paintShapeSketch(p, area, SketchShape::Ellipse, labels);
  else if (name == pictures::kRectangleSketch) paintShapeSketch(p, area, SketchShape::Rectangle, labels);
  else if (name == pictures::kPolygonSketch) paintShapeSketch(p, area, SketchShape::Polygon, labels);
  else if (name == pictures::kOneSidedStaggered) example(p, area, false, true);
  else if (name == pictures::kOneSidedVertical) example(p, area, false, false);
  else if (name == pictures::kTwoSidedStaggered) example(p, area, true, true);
  else if (name == pictures::kTwoSidedVertical) example(p, area, true, false);
  p.restore();
}

void repaintOnChange(FormModel& model, LayoutPictureView* view, const QString& control) {
  // The model outlives the view, and QPointer turns null once the view is destroyed, so the
  // callback then skips the update.
  QPointer<LayoutPictureView> guarded(view);
  auto previous = model.onControlChanged;
  model.onControlChanged = [previous, guarded, control](const QString& name) {
    if (previous) previous(name);
    if (guarded && name == control) guarded->update();
  };
}

}  // namespace parvel
