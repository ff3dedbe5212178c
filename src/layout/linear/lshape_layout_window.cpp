/*
 * Builds the L-shaped window, where each shape gives its size at four corners. Circles give
 * diameters, ellipses and rectangles give X and Y pairs, and polygons give diagonals plus a side
 * count and angle. ok() writes the pitches and zone to slots 9 to 14 and the two-sided box to slot
 * 15, then asks for a start point. Only after that does it fill slots 1 to 8 from the current
 * shape. fieldInput maps slots 1 to 14 and the options to the generator's input, and
 * drawLShapeField draws the field.
 */
#include "lshape_layout_window.h"

#include "common/numbers.h"
#include "dot_columns.h"
#include "layout/design_run.h"
#include "layout/random_source.h"
#include "layout_pictures.h"

namespace parvel {
namespace {

float fieldNumber(const FormModel& form, const QString& name) { return numberOfF(form.text(name)); }

// Builds control names such as field("矩形", 3) → "编辑框_矩形3", matching the names given when the
// fields are added.
QString field(const char* role, int n) {
  return QStringLiteral("编辑框_") + QString::fromUtf8(role) + QString::number(n);
}

}  // namespace

LShapeLayoutWindow::LShapeLayoutWindow() : ShapeLayoutForm(QStringLiteral("L型入射光源-网点线性排列")) {
  // This is set before any field is added, because addShapeField and addDrawingNote space rows by
  // it. Eight fields fit in the 250-high group.
  fieldRowStep = 28;
  addShapeControls(QStringLiteral("矩形"), 250);
  const QString& circle = shapeGroups()[0];
  const QString& ellipse = shapeGroups()[1];
  const QString& rectangle = shapeGroups()[2];
  const QString& polygon = shapeGroups()[3];

  const QStringList circleLabels{QStringLiteral("入光点直径"), QStringLiteral("右下点直径"),
                                 QStringLiteral("左上点直径"), QStringLiteral("右上点直径")};
  const QStringList circleDefaults{QStringLiteral("0.2"), QStringLiteral("0.3"), QStringLiteral("0.3"),
                                   QStringLiteral("0.5")};
  // Rows 0 to 3 hold the corners in the order entry, bottom right, top left, top right. The note
  // follows at row 4.
  for (int i = 0; i < 4; ++i)
    addShapeField(field("圆", i + 1), circleLabels[i], circleDefaults[i], circle, i);
  addDrawingNote(QStringLiteral("1.从左往右进行绘制"), 4);

  const QStringList corners{QStringLiteral("入光点"), QStringLiteral("右下点"), QStringLiteral("左上点"),
                            QStringLiteral("右上点")};
  const QStringList pairDefaults{QStringLiteral("0.1"), QStringLiteral("0.1"), QStringLiteral("0.2"),
                                 QStringLiteral("0.3"), QStringLiteral("0.2"), QStringLiteral("0.3"),
                                 QStringLiteral("0.5"), QStringLiteral("0.7")};
  // An even i gives the X size and an odd i the Y size of corner i / 2. For example, i = 5 gives
  // 椭圆6, the Y height of the top-left corner.
  for (int i = 0; i < 8; ++i) {
    const QString& corner = corners[i / 2];
    addShapeField(field("椭圆", i + 1),
                  corner + (i % 2 == 0 ? QStringLiteral("X轴长") : QStringLiteral("Y轴高")),
                  pairDefaults[i], ellipse, i);
  }
  // The rectangle fields share the ellipse defaults and layout, so slot k means the same thing for
  // both.
  for (int i = 0; i < 8; ++i) {
    const QString& corner = corners[i / 2];
    addShapeField(field("矩形", i + 1),
                  corner + (i % 2 == 0 ? QStringLiteral("X长度") : QStringLiteral("Y高度")),
                  pairDefaults[i], rectangle, i);
  }
  const QStringList polygonDefaults{QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.2"),
                                    QStringLiteral("0.5")};
  for (int i = 0; i < 4; ++i)
    addShapeField(field("多边形", i + 1), corners[i] + QStringLiteral("对角线长"), polygonDefaults[i],
                  polygon, i);
  // Sides and angle sit at rows 4 and 5, after the four diagonals.
  addShapeField(field("多边形", 5), QStringLiteral("正多边形边数"), QStringLiteral("5"), polygon, 4);
  addShapeField(field("多边形", 6), QStringLiteral("中心到顶点角度"), QStringLiteral("45"), polygon, 5);

  addCommonControls(306, {QStringLiteral("1"), QStringLiteral("0.7"), QStringLiteral("1"), QStringLiteral("0.7")},
                    {QStringLiteral("20"), QStringLiteral("15")});
  // The L-shaped input has no two-sided option, so the box is greyed out. ok() still copies its
  // state to slot 15, which fieldInput does not read.
  mutableControl(kTwoSided).enabled = false;

  showCurrentShape();
  setTextSilently(kSketch, pictures::kCircleSketch);
  // With two-sided disabled, only the one-sided pictures are ever shown.
  setExample(pictures::kOneSidedStaggered);
}

void LShapeLayoutWindow::selectionChanged(const QString& name) {
  if (name == kShapeList) showCurrentShape();
}

void LShapeLayoutWindow::clicked(const QString& name) {
  if (name == kVertical) setExample(pictures::kOneSidedVertical);
  else if (name == kStaggered) setExample(pictures::kOneSidedStaggered);
}

// Editing an initial pitch overwrites the final one, so the final pitch must be typed after the
// initial pitch.
void LShapeLayoutWindow::textChanged(const QString& name) {
  // The final pitch starts out as a copy of the initial one.
  if (name == QStringLiteral("编辑框_间距1"))
    setText(QStringLiteral("编辑框_间距2"), text(name));
  else if (name == QStringLiteral("编辑框_间距3"))
    setText(QStringLiteral("编辑框_间距4"), text(name));
}

// Slots 1 to 8 come in pairs, one pair per corner.
void LShapeLayoutWindow::fillShapeSlots(LayoutParams& params) const {
  const int s = shape();
  for (int slot = 1; slot <= 8; ++slot) {
    QString name;
    switch (s) {
      // (slot + 1) / 2 maps slots 1 and 2 to 圆1, and so on up to slots 7 and 8 to 圆4, so one
      // diameter fills both axes of its corner. The polygon case below does the same with
      // diagonals.
      case 0: name = field("圆", (slot + 1) / 2); break;
      case 1: name = field("椭圆", slot); break;
      case 2: name = field("矩形", slot); break;
      case 3: name = field("多边形", (slot + 1) / 2); break;
      // An unknown shape returns before any slot is written.
      default: return;
    }
    params[slot] = fieldNumber(*this, name);
  }
}

LShapeFieldInput LShapeLayoutWindow::fieldInput(const LayoutParams& p) const {
  LShapeFieldInput in;
  // Slots 1 to 8 become a to h: entry corner, bottom right, top left, top right, each as an X and
  // Y pair.
  in.a = float(p[1]); in.b = float(p[2]); in.c = float(p[3]); in.d = float(p[4]);
  in.e = float(p[5]); in.f = float(p[6]); in.g = float(p[7]); in.h = float(p[8]);
  in.l = float(p[9]); in.m = float(p[10]); in.o = float(p[11]); in.t = float(p[12]);
  in.lengthX = float(p[13]);
  in.lengthY = float(p[14]);
  in.shape = shape();
  in.sides = polygonSides(fieldNumber(*this, field("多边形", 5)));
  in.angle = fieldNumber(*this, field("多边形", 6));
  in.staggered = checked(kStaggered);
  in.random = checked(kRandom);
  return in;
}

void LShapeLayoutWindow::ok(DesignContext& context) {
  hide();
  // The old start point is cleared before the new pick.
  context.cad.clearStartPoint();
  LayoutParams& params = context.params;
  params.clear();
  // Fifteen slots: 1 to 8 for the corner sizes, 9 to 12 for the pitches, 13 and 14 for the zone,
  // and 15 for the two-sided flag.
  params.create(15);
  params[9] = fieldNumber(*this, QStringLiteral("编辑框_间距1"));
  params[10] = fieldNumber(*this, QStringLiteral("编辑框_间距2"));
  params[11] = fieldNumber(*this, QStringLiteral("编辑框_间距3"));
  params[12] = fieldNumber(*this, QStringLiteral("编辑框_间距4"));
  params[13] = fieldNumber(*this, QStringLiteral("编辑框_区域1"));
  params[14] = fieldNumber(*this, QStringLiteral("编辑框_区域2"));
  params[15] = checked(kTwoSided) ? 1 : 0;

  context.cad.RefreshCadConnection();
  // If the pick is cancelled, the window stays hidden and slots 1 to 8 are left unfilled.
  if (!context.cad.PickStartPoint(QStringLiteral("请输入起始点:"))) return;

  fillShapeSlots(params);
  const std::size_t before = drawingEntityCount(context.cad);
  const QString why =
      drawLShapeField(context.cad, fieldInput(params), context.cad.startPoint(), layoutRandom());
  finishDesignRun(context, before, why);
}

}  // namespace parvel
