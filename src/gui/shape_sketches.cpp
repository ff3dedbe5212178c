/*
 * Draws small dimensioned line sketches of the four dot shapes and picks their caption words from
 * a form's field labels. paintShapeSketch saves the painter, sends the call to one sketch helper
 * by shape, and restores the painter afterwards, so the pens and brushes the helpers set never
 * reach the caller. Every helper draws through dimension and caption, which draw lines and text in
 * the red dimension colour. sketchLabels fills a SketchLabels from the model's field labels, and
 * measureName shortens each label to the size it names.
 */
#include "shape_sketches.h"

#include <cmath>

namespace parvel {
namespace {

// Outline colour of the shape itself; dimension lines, arrow heads and captions use kDimension so
// they stand apart from the outline.
const QColor kInk(30, 30, 30);
const QColor kDimension(190, 40, 40);

// A dimension line with arrow heads at both ends.
void dimension(QPainter& p, QPointF a, QPointF b) {
  p.save();
  p.setPen(QPen(kDimension, 1));
  p.setBrush(kDimension);
  p.drawLine(a, b);
  // d is the unit vector from a to b and n is d turned a quarter turn. For a=(0,0) and b=(10,0),
  // d=(1,0) and n=(0,1). Each head is a filled triangle with its tip on an end point, 7 px long
  // and 6 px wide. The head at b uses -d so that both heads point outward.
  const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
  const QPointF n(-d.y(), d.x());
  for (auto [tip, dir] : {std::pair{a, d}, std::pair{b, -d}}) {
    const QPointF base = tip + dir * 7;
    p.drawPolygon(QPolygonF{tip, base + n * 3, base - n * 3});
  }
  // Restoring here returns the caller's outline pen and empty brush, which the sketch helpers set
  // before they call dimension.
  p.restore();
}

void caption(QPainter& p, const QRectF& r, const QString& text, Qt::Alignment align = Qt::AlignCenter) {
  p.save();
  p.setPen(kDimension);
  p.drawText(r, align, text);
  p.restore();
}

// A caption read top to bottom, one character a line, beside a vertical
// dimension: it cannot be taken for the horizontal one's.
void verticalCaption(QPainter& p, QPointF topCentre, double height, const QString& text) {
  const double line = p.fontMetrics().height();
  // Centres the column of characters on the dimension. For height 60 and a line height of 15, two
  // characters start 15 px down. Text taller than the dimension is clamped to start at the top and
  // runs past its end.
  double y = topCentre.y() + std::max(0.0, (height - line * text.size()) / 2);
  for (const QChar ch : text) {
    caption(p, QRectF(topCentre.x() - line / 2, y, line, line), QString(ch));
    y += line;
  }
}

void sketchCircle(QPainter& p, const QRectF& a) {
  const QPointF c = a.center();
  // The radius is 32% of the shorter side. The diameter dimension runs through the centre, and the
  // caption box sits above it, ending 4 px over the line.
  const double r = std::min(a.width(), a.height()) * 0.32;
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  dimension(p, c - QPointF(r, 0), c + QPointF(r, 0));
  caption(p, QRectF(c.x() - r, c.y() - 22, 2 * r, 18), QStringLiteral("直径"));
}

// An ellipse or rectangle with its X size measured below and its Y size on
// the right, each caption beside its own dimension line.
void sketchBox(QPainter& p, const QRectF& a, bool ellipse, const QString& xText, const QString& yText) {
  const double line = p.fontMetrics().height();
  // The width is 58% of the area. The height is 45% of the area, capped so two text lines and 12
  // px stay free. For a 128 px square with 16 px text, h = min(57.6, 84) = 57.6.
  const double w = a.width() * 0.58, h = std::min(a.height() * 0.45, a.height() - 2 * line - 12);
  // The box is centred together with the 10 px gap and caption row below it and the 12 px gap and
  // caption column to its right.
  const double top = a.top() + (a.height() - (h + 10 + line)) / 2;
  const double left = a.left() + (a.width() - (w + 12 + line)) / 2;
  const QRectF box(left, top, w, h);
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  // For an ellipse, a dashed bounding rectangle is drawn so that the dimension lines' ends meet
  // the ellipse's extent.
  if (ellipse) {
    p.drawEllipse(box);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.drawLine(box.topRight(), box.bottomRight());
    p.drawLine(box.topRight(), box.topLeft());
    p.drawLine(box.bottomRight(), box.bottomLeft());
  } else {
    p.drawRect(box);
  }
  const double below = box.bottom() + 6, beside = box.right() + 6;
  dimension(p, QPointF(box.left(), below), QPointF(box.right(), below));
  dimension(p, QPointF(beside, box.top()), QPointF(beside, box.bottom()));
  caption(p, QRectF(box.left() - 10, below + 2, box.width() + 20, line), xText);
  // The column's centre lies line/2 + 4 px right of the vertical dimension, so its cells, each
  // line wide, start 4 px clear of it.
  verticalCaption(p, QPointF(beside + 4 + line / 2, box.top()), box.height(), yText);
}

void sketchPolygon(QPainter& p, const QRectF& a, const SketchLabels& labels) {
  const double line = p.fontMetrics().height();
  // Two text lines plus 4 px are kept free at the bottom for the legend, and the hexagon is fitted
  // into what is left.
  const QRectF top(a.left(), a.top(), a.width(), a.height() - 2 * line - 4);
  const QPointF c = top.center();
  const double r = std::min(top.width(), top.height()) * 0.45;
  const double start = 20 * M_PI / 180;  // first vertex 20 degrees above +X
  QPolygonF hexagon;
  for (int k = 0; k < 6; ++k) {
    // Vertices lie 60° apart from 20°. y is negated because screen y grows downward. Vertices 2
    // and 5 (140° and 320°) are opposite each other, which is why the diagonal uses them.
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
  // Qt takes arc angles in sixteenths of a degree, counter-clockwise from +X, so this arc spans
  // the 20° between the +X line and vertex 0.
  p.drawArc(QRectF(c - QPointF(arc, arc), QSizeF(2 * arc, 2 * arc)), 0, 20 * 16);
  caption(p, QRectF(c.x() + arc + 2, c.y() - 16, 16, 16), QStringLiteral("θ"), Qt::AlignLeft);
  caption(p, QRectF(c.x() - r * 0.5 - 14, c.y() - r * 0.5, 14, 16), QStringLiteral("D"));
  // Two legend rows at the bottom pair the marks D and θ with the window's own words for them.
  const QRectF legend(a.left(), a.bottom() - 2 * line, a.width(), line);
  caption(p, legend, QStringLiteral("D：") + labels.diagonal);
  caption(p, legend.translated(0, line), QStringLiteral("θ：") + labels.angle);
}

}  // namespace

// Returns the label from the earliest of the three markers onward. "入光点Y轴高" has Y at index 3 and
// gives "Y轴高". A label holding none of the markers is returned whole.
QString measureName(const QString& fieldLabel) {
  qsizetype from = -1;
  for (const QString& start : {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("对角线")}) {
    const qsizetype at = fieldLabel.indexOf(start);
    if (at >= 0 && (from < 0 || at < from)) from = at;
  }
  return from < 0 ? fieldLabel : fieldLabel.mid(from);
}

SketchLabels sketchLabels(const FormModel& model) {
  SketchLabels labels;
  // A word is overwritten only when the field exists and has a non-empty label; otherwise the
  // SketchLabels default stays.
  auto take = [&model](const QString& field, QString& word) {
    if (model.has(field) && !model.control(field).label.isEmpty())
      word = measureName(model.control(field).label);
  };
  take(QStringLiteral("编辑框_椭圆1"), labels.ellipseX);
  take(QStringLiteral("编辑框_椭圆2"), labels.ellipseY);
  take(QStringLiteral("编辑框_矩形1"), labels.rectangleX);
  take(QStringLiteral("编辑框_矩形2"), labels.rectangleY);
  take(QStringLiteral("编辑框_多边形1"), labels.diagonal);
  // The angle caption takes the full label, not shortened. When several polygon fields mention the
  // angle, the last one in control order wins.
  for (const Control& c : model.controls())
    if (c.name.startsWith(QStringLiteral("编辑框_多边形")) && c.label.contains(QStringLiteral("角度")))
      labels.angle = c.label;
  return labels;
}

void paintShapeSketch(QPainter& p, const QRectF& area, SketchShape shape, const SketchLabels& labels) {
  p.save();
  switch (shape) {
    case SketchShape::Circle: sketchCircle(p, area); break;
    case SketchShape::Ellipse: sketchBox(p, area, true, labels.ellipseX, labels.ellipseY); break;
    case SketchShape::Rectangle: sketchBox(p, area, false, labels.rectangleX, labels.rectangleY); break;
    case SketchShape::Polygon: sketchPolygon(p, area, labels); break;
  }
  p.restore();
}

}  // namespace parvel
