/*
 * Lays out the controls that both linear windows share: an arrangement group with the shape list
 * and radio buttons, four shape groups stacked on one rectangle, sketch and example pictures, a
 * common group of pitch and zone fields, and a row of check boxes and buttons. A window calls
 * addShapeControls first, then adds its fields and note, then calls addCommonControls, and finally
 * calls showCurrentShape. Each later step refers to groups created by an earlier one.
 */
#include "shape_layout_form.h"

#include "layout_pictures.h"

namespace parvel {
namespace {

// These names are passed as parent groups when controls are added, so each must match the name its
// group was created with.
const QString kArrangementGroup = QStringLiteral("分组框_形状及排列");
const QString kSketchGroup = QStringLiteral("分组框_参数说明");
const QString kExampleGroup = QStringLiteral("分组框_图形示例");
const QString kCommonGroup = QStringLiteral("分组框_公共参数");
const QString kPitchXGroup = QStringLiteral("分组框_X轴间距");
const QString kPitchYGroup = QStringLiteral("分组框_Y轴间距");
const QString kZoneGroup = QStringLiteral("分组框_网点区域");

// The stacked shape groups and the two picture groups, in window coordinates.
constexpr int kShapeGroupLeft = 8, kShapeGroupTop = 54, kShapeGroupWidth = 568;
// Both picture groups sit over the right part of the stacked shape groups.
const QRect kSketchGroupPlace(168, 64, 150, 154);
const QRect kExampleGroupPlace(328, 64, 150, 154);

}  // namespace

// The list's order is the shape index used by the combo, shape(), fillShapeSlots and the
// generators.
const QStringList& ShapeLayoutForm::shapeGroups() {
  static const QStringList groups{QStringLiteral("分组框_圆形参数"), QStringLiteral("分组框_椭圆形参数"),
                                  QStringLiteral("分组框_矩形参数"), QStringLiteral("分组框_正多边形参数")};
  return groups;
}

void ShapeLayoutForm::addShapeControls(const QString& thirdShape, int shapeGroupHeight) {
  addGroup(kArrangementGroup, QStringLiteral("网点形状及排列方式")).geometry = QRect(8, 0, 568, 52);
  // The item order fixes the shape indices 0 to 3; only the third item's text varies by window.
  addCombo(kShapeList, QStringLiteral("请选择网点形状："),
           {QStringLiteral("圆形"), QStringLiteral("椭圆形"), thirdShape, QStringLiteral("正多边形")},
           0, kArrangementGroup)
      .geometry = QRect(112, 22, 112, 22);
  const QString arrangement = QStringLiteral("排列方式");
  addRadio(kStaggered, QStringLiteral("交叉排列"), true, arrangement, kArrangementGroup).geometry =
      QRect(236, 23, 76, 20);
  addRadio(kVertical, QStringLiteral("竖直排列"), false, arrangement, kArrangementGroup).geometry =
      QRect(316, 23, 76, 20);
  // Arc and curve can be seen but not chosen, so staggered and vertical are the only live
  // arrangements.
  Control& arc = addRadio(kArc, QStringLiteral("弧形排列"), false, arrangement, kArrangementGroup);
  arc.geometry = QRect(396, 23, 76, 20);
  arc.enabled = false;
  Control& curve = addRadio(kCurve, QStringLiteral("曲线排列"), false, arrangement, kArrangementGroup);
  curve.geometry = QRect(476, 23, 76, 20);
  curve.enabled = false;

  const QStringList captions{QStringLiteral("圆形参数"), QStringLiteral("椭圆形参数"),
                             QStringLiteral("矩形参数"), QStringLiteral("正多边形参数")};
  // All four groups share one rectangle, and showCurrentShape leaves only the current one visible.
  for (int i = 0; i < 4; ++i)
    addGroup(shapeGroups()[i], captions[i]).geometry =
        QRect(kShapeGroupLeft, kShapeGroupTop, kShapeGroupWidth, shapeGroupHeight);
  // Added after the shape groups so their widgets lie above them.
  addGroup(kSketchGroup, QStringLiteral("参数说明")).geometry = kSketchGroupPlace;
  addPicture(kSketch, pictures::kCircleSketch, kSketchGroup).geometry = QRect(8, 22, 134, 124);
  addGroup(kExampleGroup, QStringLiteral("图形示例")).geometry = kExampleGroupPlace;
  addPicture(kExample, pictures::kOneSidedStaggered, kExampleGroup).geometry = QRect(8, 22, 134, 124);
}

Control& ShapeLayoutForm::addShapeField(const QString& name, const QString& label,
                                        const QString& text, const QString& group, int row) {
  Control& c = addEdit(name, label, text, group);
  // Rows are spaced by fieldRowStep. For example, row 3 with a step of 28 lands at 24 + 84 = 108.
  c.geometry = QRect(96, 24 + row * fieldRowStep, 56, 22);
  return c;
}

void ShapeLayoutForm::addDrawingNote(const QString& firstLine, int rows) {
  // The note always goes in the circle group, so it shows only while the circle shape is selected.
  Control& note = addLabel(QStringLiteral("标签_绘制说明"),
                           firstLine + QStringLiteral("\n\n2.初始点常指最小点\n\n3.最终点常指最大点"),
                           shapeGroups()[0]);
  // It sits below the given number of field rows; for example, 4 rows at a step of 28 place it at
  // 132.
  note.geometry = QRect(12, 20 + rows * fieldRowStep, 140, 82);
}

void ShapeLayoutForm::addCommonControls(int top, const QStringList& pitchDefaults,
                                        const QStringList& zoneDefaults) {
  // The group is 98 high, and the check box and button row below starts 4 pixels under it.
  addGroup(kCommonGroup, QStringLiteral("公共参数")).geometry = QRect(8, top, 568, 98);
  addGroup(kPitchXGroup, QStringLiteral("X轴间距"), kCommonGroup).geometry = QRect(8, 20, 184, 72);
  addGroup(kPitchYGroup, QStringLiteral("Y轴间距"), kCommonGroup).geometry = QRect(196, 20, 184, 72);
  addGroup(kZoneGroup, QStringLiteral("网点区域"), kCommonGroup).geometry = QRect(384, 20, 176, 72);
  // These rectangles are relative to each sub-group, so the two fields line up across the pitch
  // and zone groups.
  const QRect first(88, 22, 80, 20), second(88, 44, 80, 20);
  addEdit(QStringLiteral("编辑框_间距1"), QStringLiteral("X轴最初间距"), pitchDefaults[0], kPitchXGroup)
      .geometry = first;
  addEdit(QStringLiteral("编辑框_间距2"), QStringLiteral("X轴最终间距"), pitchDefaults[1], kPitchXGroup)
      .geometry = second;
  addEdit(QStringLiteral("编辑框_间距3"), QStringLiteral("Y轴最初间距"), pitchDefaults[2], kPitchYGroup)
      .geometry = first;
  addEdit(QStringLiteral("编辑框_间距4"), QStringLiteral("Y轴最终间距"), pitchDefaults[3], kPitchYGroup)
      .geometry = second;
  addEdit(QStringLiteral("编辑框_区域1"), QStringLiteral("X轴向长度"), zoneDefaults[0], kZoneGroup)
      .geometry = first;
  addEdit(QStringLiteral("编辑框_区域2"), QStringLiteral("Y轴向长度"), zoneDefaults[1], kZoneGroup)
      .geometry = second;

  // For example, a top of 226 puts the row at 328, with the check boxes set 3 pixels lower than
  // the buttons.
  const int row = top + 102;
  addCheck(kTwoSided, QStringLiteral("双面入射光源"), false).geometry = QRect(16, row + 3, 120, 20);
  addCheck(kRandom, QStringLiteral("乱数排列"), false).geometry = QRect(140, row + 3, 100, 20);
  addButton(kOk, QStringLiteral("确  定")).geometry = QRect(392, row, 80, 26);
  addButton(kCancel, QStringLiteral("取  消")).geometry = QRect(488, row, 80, 26);
}

void ShapeLayoutForm::showCurrentShape() {
  static const QStringList sketches{pictures::kCircleSketch, pictures::kEllipseSketch,
                                    pictures::kRectangleSketch, pictures::kPolygonSketch};
  const int current = shape();
  // An out-of-range index, such as no selection, hides every shape group and leaves the sketch
  // unchanged.
  for (int i = 0; i < 4; ++i) setVisible(shapeGroups()[i], i == current);
  if (current >= 0 && current < 4) setTextSilently(kSketch, sketches[current]);
}

}  // namespace parvel
