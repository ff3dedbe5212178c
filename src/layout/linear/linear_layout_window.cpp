/*
 * Builds a window for a field that grows linearly away from the light edge, keeps the pitch fields
 * in step with the dot and zone sizes while the user types, and turns the form into a drawing.
 * ok() first writes the pitches, zone and two-sided flag to slots 5 to 11 and asks for a start
 * point. Only after a point is picked does it fill slots 1 to 4 from the current shape's fields.
 * fieldInput then reads slots 1 to 10 and the polygon fields and options straight from the
 * controls, and drawLinearField draws the field while finishDesignRun reports the result.
 */
#include "linear_layout_window.h"

#include <cmath>

#include "common/numbers.h"
#include "dot_columns.h"
#include "layout/design_run.h"
#include "layout/random_source.h"
#include "layout_pictures.h"

namespace parvel {
namespace {

// Reads a control's text as a float, so every value passed on has float precision.
float fieldNumber(const FormModel& form, const QString& name) { return numberOfF(form.text(name)); }

}  // namespace

LinearLayoutWindow::LinearLayoutWindow()
    : ShapeLayoutForm(QStringLiteral("单(双)面入射光源-网点线性排列")) {
  // The shape controls go first because the shape fields below name their groups, and the groups
  // must already exist.
  addShapeControls(QStringLiteral("45度实心矩形"), 170);
  const QString& circle = shapeGroups()[0];
  const QString& ellipse = shapeGroups()[1];
  const QString& bar = shapeGroups()[2];
  const QString& polygon = shapeGroups()[3];
  addShapeField(QStringLiteral("编辑框_圆1"), QStringLiteral("初始点直径"), QStringLiteral("0.05"), circle, 0);
  addShapeField(QStringLiteral("编辑框_圆2"), QStringLiteral("最终点直径"), QStringLiteral("0.12"), circle, 1);
  // The note is placed at row 2 of the circle group, below its two fields.
  addDrawingNote(QStringLiteral("1.从左到右进行绘制"), 2);
  addShapeField(QStringLiteral("编辑框_椭圆1"), QStringLiteral("初始X轴长度"), QStringLiteral("0.05"), ellipse, 0);
  addShapeField(QStringLiteral("编辑框_椭圆2"), QStringLiteral("初始Y轴宽度"), QStringLiteral("0.04"), ellipse, 1);
  addShapeField(QStringLiteral("编辑框_椭圆3"), QStringLiteral("最终X轴长度"), QStringLiteral("0.12"), ellipse, 2);
  addShapeField(QStringLiteral("编辑框_椭圆4"), QStringLiteral("最终Y轴宽度"), QStringLiteral("0.10"), ellipse, 3);
  addShapeField(QStringLiteral("编辑框_矩形1"), QStringLiteral("初始X长度"), QStringLiteral("0.05"), bar, 0);
  addShapeField(QStringLiteral("编辑框_矩形2"), QStringLiteral("初始Y宽度"), QStringLiteral("0.05"), bar, 1);
  addShapeField(QStringLiteral("编辑框_矩形3"), QStringLiteral("最终X长度"), QStringLiteral("0.15"), bar, 2);
  addShapeField(QStringLiteral("编辑框_矩形4"), QStringLiteral("最终Y宽度"), QStringLiteral("0.15"), bar, 3);
  addShapeField(QStringLiteral("编辑框_多边形1"), QStringLiteral("初始对角线长度"), QStringLiteral("0.06"), polygon, 0);
  addShapeField(QStringLiteral("编辑框_多边形2"), QStringLiteral("最终对角线长度"), QStringLiteral("0.13"), polygon, 1);
  addShapeField(QStringLiteral("编辑框_多边形3"), QStringLiteral("正多边形边数"), QStringLiteral("5"), polygon, 2);
  addShapeField(QStringLiteral("编辑框_多边形4"), QStringLiteral("中心到顶点角度"), QStringLiteral("45"), polygon, 3);
  // The four pitch defaults are X initial, X final, Y initial and Y final, and the two zone
  // defaults are the X and Y lengths.
  addCommonControls(226,
                    {QStringLiteral("0.18"), QStringLiteral("0.14"), QStringLiteral("0.22"), QStringLiteral("0.15")},
                    {QStringLiteral("10"), QStringLiteral("8")});
  showCurrentShape();
  chooseExample();
}

// Only the shape list changes which shape group is shown and which sketch appears.
void LinearLayoutWindow::selectionChanged(const QString& name) {
  if (name == kShapeList) showCurrentShape();
}

void LinearLayoutWindow::clicked(const QString& name) {
  // The example picture depends on the arrangement and on the two-sided box, so a click on any of
  // the three picks it again.
  if (name == kStaggered || name == kVertical || name == kTwoSided) chooseExample();
}

void LinearLayoutWindow::textChanged(const QString& name) {
  if (name == QStringLiteral("编辑框_区域1")) {
    // A zero or unreadable zone length leaves the derived fields as they are, since the scaled
    // diameter would otherwise collapse to zero.
    if (!isZero(numberOf(text(name)))) followZoneLength();
  } else if (name.startsWith(QStringLiteral("编辑框_矩形"))) {
    // Any edit to a bar field rewrites all four pitches, but only the two Y widths are read.
    followBarWidths();
  }
}

// When neither staggered nor vertical is checked, the picture is left unchanged.
void LinearLayoutWindow::chooseExample() {
  const bool twoSided = checked(kTwoSided);
  if (checked(kStaggered))
    setExample(twoSided ? pictures::kTwoSidedStaggered : pictures::kOneSidedStaggered);
  else if (checked(kVertical))
    setExample(twoSided ? pictures::kTwoSidedVertical : pictures::kOneSidedVertical);
}

// Overwrites the circle's final diameter and all four pitches, replacing anything the user typed
// there. For example, with 编辑框_圆1 at 0.05, a one-sided zone of 32 and a share of 16, 编辑框_圆2
// becomes "0.10" and 编辑框_间距4 becomes 0.12. 编辑框_间距1 and 编辑框_间距3 then add fixed margins to the
// rounded texts of 间距2 and 间距4. Because each step reads the previous step's text, its rounding
// carries forward.
void LinearLayoutWindow::followZoneLength() {
  // Each step reads what the step before it wrote.
  const double share = checked(kTwoSided) ? 32 : 16;
  setText(QStringLiteral("编辑框_圆2"),
          toFixed(numberOf(text(QStringLiteral("编辑框_圆1"))) *
                      numberOf(text(QStringLiteral("编辑框_区域1"))) / share,
                  2));
  setText(QStringLiteral("编辑框_间距4"), toText(numberOf(text(QStringLiteral("编辑框_圆2"))) + 0.02));
  setText(QStringLiteral("编辑框_间距2"),
          toFixed(numberOf(text(QStringLiteral("编辑框_间距4"))) * std::cos(0.5235987755833333), 3));
  setText(QStringLiteral("编辑框_间距1"), toText(numberOf(text(QStringLiteral("编辑框_间距2"))) + 0.05));
  setText(QStringLiteral("编辑框_间距3"), toText(numberOf(text(QStringLiteral("编辑框_间距4"))) + 0.07));
}

void LinearLayoutWindow::followBarWidths() {
  // Each Y width plus a 0.02 margin is scaled by s for the X pitches and divided by s for the Y
  // pitches, with each result rounded to two decimals.
  const double s = std::sin(0.785398163375);
  const double initial = double(fieldNumber(*this, QStringLiteral("编辑框_矩形2"))) + 0.02;
  const double final = double(fieldNumber(*this, QStringLiteral("编辑框_矩形4"))) + 0.02;
  setText(QStringLiteral("编辑框_间距1"), toFixed(initial * s, 2));
  setText(QStringLiteral("编辑框_间距2"), toFixed(final * s, 2));
  setText(QStringLiteral("编辑框_间距3"), toFixed(initial / s, 2));
  setText(QStringLiteral("编辑框_间距4"), toFixed(final / s, 2));
}

void LinearLayoutWindow::fillShapeSlots(LayoutParams& params) const {
  // Rows are shape indices and columns are slots 1 to 4: initial X, initial Y, final X, final Y.
  // The circle and the polygon give one size, so it fills both axes.
  static const char* const kFields[4][4] = {
      {"编辑框_圆1", "编辑框_圆1", "编辑框_圆2", "编辑框_圆2"},
      {"编辑框_椭圆1", "编辑框_椭圆2", "编辑框_椭圆3", "编辑框_椭圆4"},
      {"编辑框_矩形1", "编辑框_矩形2", "编辑框_矩形3", "编辑框_矩形4"},
      {"编辑框_多边形1", "编辑框_多边形1", "编辑框_多边形2", "编辑框_多边形2"}};
  const int s = shape();
  // With no valid shape, slots 1 to 4 keep the value that create left them with, and
  // planLinearField rejects the shape anyway.
  if (s < 0 || s > 3) return;
  for (int slot = 1; slot <= 4; ++slot)
    params[slot] = fieldNumber(*this, QString::fromUtf8(kFields[s][slot - 1]));
}

LinearFieldInput LinearLayoutWindow::fieldInput(const LayoutParams& p) const {
  // Slot 11 is not read; twoSided comes from the check box instead.
  LinearFieldInput in;
  in.a = float(p[1]); in.b = float(p[2]); in.c = float(p[3]); in.d = float(p[4]);
  in.e = float(p[5]); in.f = float(p[6]); in.g = float(p[7]); in.h = float(p[8]);
  in.lengthX = float(p[9]);
  in.lengthY = float(p[10]);
  in.shape = shape();
  // The polygon's sides and angle bypass the slots and are read from the controls on every call.
  in.sides = polygonSides(fieldNumber(*this, QStringLiteral("编辑框_多边形3")));
  in.angle = fieldNumber(*this, QStringLiteral("编辑框_多边形4"));
  in.twoSided = checked(kTwoSided);
  in.staggered = checked(kStaggered);
  in.random = checked(kRandom);
  return in;
}

void LinearLayoutWindow::ok(DesignContext& context) {
  // The window hides before the start point is picked, and it stays hidden if the pick is
  // cancelled.
  hide();
  context.cad.clearStartPoint();
  LayoutParams& params = context.params;
  params.clear();
  params.create(11);
  const bool twoSided = checked(kTwoSided);
  params[5] = fieldNumber(*this, QStringLiteral("编辑框_间距1"));
  params[6] = fieldNumber(*this, QStringLiteral("编辑框_间距2"));
  params[7] = fieldNumber(*this, QStringLiteral("编辑框_间距3"));
  params[8] = fieldNumber(*this, QStringLiteral("编辑框_间距4"));
  const float lengthX = fieldNumber(*this, QStringLiteral("编辑框_区域1"));
  // When light enters at both edges the generator fills half the zone and mirrors it about the
  // last column, so only half of the X length is stored.
  params[9] = twoSided ? lengthX / 2 : lengthX;
  params[10] = fieldNumber(*this, QStringLiteral("编辑框_区域2"));
  params[11] = twoSided ? 1 : 0;

  context.cad.RefreshCadConnection();
  if (!context.cad.PickStartPoint(QStringLiteral("请输入起始点:"))) return;

  fillShapeSlots(params);
  // The entity count taken before drawing lets finishDesignRun judge what the run added.
  const std::size_t before = drawingEntityCount(context.cad);
  const QString why =
      drawLinearField(context.cad, fieldInput(params), context.cad.startPoint(), layoutRandom());
  finishDesignRun(context, before, why);
}

}  // namespace parvel
