#include "layout_picture_view.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "layout_pictures.h"

namespace parvel {
namespace {

const QColor kInk(30, 30, 30);
const QColor kDot(40, 90, 170);
const QColor kDimension(190, 40, 40);
const QColor kLight(240, 170, 0);

// A dimension line with arrow heads at both ends.
void dimension(QPainter& p, QPointF a, QPointF b) {
  p.save();
  p.setPen(QPen(kDimension, 1));
  p.setBrush(kDimension);
  p.drawLine(a, b);
  const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
  const QPointF n(-d.y(), d.x());
  for (auto [tip, dir] : {std::pair{a, d}, std::pair{b, -d}}) {
    const QPointF base = tip + dir * 7;
    p.drawPolygon(QPolygonF{tip, base + n * 3, base - n * 3});
  }
  p.restore();
}

void caption(QPainter& p, const QRectF& r, const QString& text, Qt::Alignment align = Qt::AlignCenter) {
  p.save();
  p.setPen(kDimension);
  p.drawText(r, align, text);
  p.restore();
}

void sketchCircle(QPainter& p, const QRectF& a) {
  const QPointF c = a.center();
  const double r = std::min(a.width(), a.height()) * 0.32;
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  dimension(p, c - QPointF(r, 0), c + QPointF(r, 0));
  caption(p, QRectF(c.x() - r, c.y() - 22, 2 * r, 18), QStringLiteral("直径"));
}

void sketchEllipse(QPainter& p, const QRectF& a) {
  const QPointF c = a.center();
  const double rx = a.width() * 0.34, ry = a.height() * 0.22;
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, rx, ry);
  dimension(p, c - QPointF(rx, 0), c + QPointF(rx, 0));
  dimension(p, c - QPointF(0, ry), c + QPointF(0, ry));
  caption(p, QRectF(c.x() - rx, c.y() + ry + 2, 2 * rx, 16), QStringLiteral("X轴长度"));
  caption(p, QRectF(c.x() - rx, c.y() - ry - 18, 2 * rx, 16), QStringLiteral("Y轴宽度"));
}

void sketchRectangle(QPainter& p, const QRectF& a) {
  const QRectF r(a.center() - QPointF(a.width() * 0.3, a.height() * 0.2),
                 QSizeF(a.width() * 0.6, a.height() * 0.4));
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  dimension(p, QPointF(r.left(), r.bottom() + 10), QPointF(r.right(), r.bottom() + 10));
  dimension(p, QPointF(r.right() + 10, r.top()), QPointF(r.right() + 10, r.bottom()));
  caption(p, QRectF(r.left(), r.bottom() + 12, r.width(), 16), QStringLiteral("X长度"));
  caption(p, QRectF(r.left(), r.top(), r.width(), r.height()), QStringLiteral("Y长度"));
}

void sketchPolygon(QPainter& p, const QRectF& a) {
  const QRectF top(a.left(), a.top(), a.width(), a.height() - 18);
  const QPointF c = top.center();
  const double r = std::min(top.width(), top.height()) * 0.42;
  const double start = 20 * M_PI / 180;  // first vertex 20 degrees above +X
  QPolygonF hexagon;
  for (int k = 0; k < 6; ++k) {
    const double t = start + k * M_PI / 3;
    hexagon << c + QPointF(r * std::cos(t), -r * std::sin(t));
  }
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(hexagon);
  dimension(p, hexagon[2], hexagon[5]);  // the diagonal through the centre
  p.setPen(QPen(kInk, 1, Qt::DashLine));
  p.drawLine(c, c + QPointF(r * 1.15, 0));  // +X
  p.drawLine(c, hexagon[0]);
  p.setPen(QPen(kDimension, 1));
  const double arc = r * 0.6;
  p.drawArc(QRectF(c - QPointF(arc, arc), QSizeF(2 * arc, 2 * arc)), 0, 20 * 16);
  caption(p, QRectF(c.x() + arc + 2, c.y() - 16, 16, 16), QStringLiteral("θ"), Qt::AlignLeft);
  caption(p, QRectF(c.x() - r * 0.5 - 14, c.y() - r * 0.5, 14, 16), QStringLiteral("D"));
  caption(p, QRectF(a.left(), a.bottom() - 16, a.width(), 16), QStringLiteral("D 对角线  θ 角度"));
}

// Columns of dots that grow away from the light; alternate columns shifted
// by half a pitch when staggered. Two-sided fields grow towards the middle.
void example(QPainter& p, const QRectF& a, bool twoSided, bool staggered) {
  const QRectF field = a.adjusted(10, 8, -10, -8);
  p.setPen(QPen(kLight, 4));
  p.drawLine(QPointF(a.left() + 4, field.top()), QPointF(a.left() + 4, field.bottom()));
  if (twoSided) p.drawLine(QPointF(a.right() - 4, field.top()), QPointF(a.right() - 4, field.bottom()));

  const int columns = twoSided ? 11 : 9;
  const int half = twoSided ? columns / 2 : columns - 1;  // steps from the light to the largest dot
  const double dx = field.width() / (columns - 1);
  const double pitch = field.height() / 8;
  p.setPen(Qt::NoPen);
  p.setBrush(kDot);
  for (int i = 0; i < columns; ++i) {
    const int fromLight = twoSided ? std::min(i, columns - 1 - i) : i;
    const double r = 1.2 + 2.6 * fromLight / half;
    const bool shifted = staggered && fromLight % 2 == 1;
    const double x = field.left() + i * dx;
    for (double y = field.top() + (shifted ? pitch / 2 : 0); y <= field.bottom() + 0.01; y += pitch)
      p.drawEllipse(QPointF(x, y), r, r);
  }
}

}  // namespace

LayoutPictureView::LayoutPictureView(FormModel& model, const QString& control, QWidget* parent)
    : QWidget(parent), model_(model), control_(control) {
  setObjectName(control);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LayoutPictureView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setRenderHint(QPainter::Antialiasing);
  if (model_.has(control_)) paintPicture(p, QRectF(rect()).adjusted(4, 4, -4, -4), model_.text(control_));
}

void LayoutPictureView::paintPicture(QPainter& p, const QRectF& area, const QString& name) {
  p.save();
  if (name == pictures::kCircleSketch) sketchCircle(p, area);
  else if (name == pictures::kEllipseSketch) sketchEllipse(p, area);
  else if (name == pictures::kRectangleSketch) sketchRectangle(p, area);
  else if (name == pictures::kPolygonSketch) sketchPolygon(p, area);
  else if (name == pictures::kOneSidedStaggered) example(p, area, false, true);
  else if (name == pictures::kOneSidedVertical) example(p, area, false, false);
  else if (name == pictures::kTwoSidedStaggered) example(p, area, true, true);
  else if (name == pictures::kTwoSidedVertical) example(p, area, true, false);
  p.restore();
}

void repaintOnChange(FormModel& model, LayoutPictureView* view, const QString& control) {
  QPointer<LayoutPictureView> guarded(view);
  auto previous = model.onControlChanged;
  model.onControlChanged = [previous, guarded, control](const QString& name) {
    if (previous) previous(name);
    if (guarded && name == control) guarded->update();
  };
}

}  // namespace parvel
