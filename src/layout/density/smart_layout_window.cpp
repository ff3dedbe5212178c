/*
 * Builds the smart layout window, whose zone table holds dot diameters, with X and Y pitch fields,
 * LED fields, the zone size and a capture button. Changing the X length recomputes the final
 * diameter from the initial diameter and the length, writes it to the table's last column and
 * derives the four pitches from it. OK picks a start point, reads radii and sizes from the table
 * and pitches from the fields, and stops on a zero value. Otherwise it runs placeDots, whose
 * default plans the dots against the table's field and draws only a whole plan.
 */
#include "smart_layout_window.h"

#include <cmath>

#include "common/numbers.h"
#include "layout/design_run.h"
#include "layout/placement/plan_drawing.h"
#include "layout/placement/smart_placement.h"

namespace parvel {
namespace {

const QString kArrangementGroup = QStringLiteral("分组框_网点形状及排列方式");
const QString kTableGroup = QStringLiteral("分组框_网点参数设置");
const QString kCommonGroup = QStringLiteral("分组框_公共参数");
const QString kDistributionGroup = QStringLiteral("分组框_网点分布参数");
const QString kZoneGroup = QStringLiteral("分组框_网点区域");

}  // namespace

SmartLayoutWindow::SmartLayoutWindow(LayoutParams& params)
    : DensityLayoutForm(QStringLiteral("常规布点参数智能设计(暗区自动生成)"), params,
                        ZoneTableKind::Diameter) {
  addGroup(kArrangementGroup, QStringLiteral("网点形状及排列方式")).geometry = QRect(8, 0, 304, 58);
  Control& shape = addCombo(kShape, QStringLiteral("请选择网点形状："),
                            {"圆形", "椭圆形", "矩形", "正多边形"}, 0, kArrangementGroup);
  shape.enabled = false;
  shape.geometry = QRect(108, 24, 80, 22);
  addRadio(QStringLiteral("单选框_交叉"), QStringLiteral("交叉"), true, QStringLiteral("crossing"),
           kArrangementGroup)
      .geometry = QRect(196, 25, 50, 20);
  addRadio(QStringLiteral("单选框_竖直"), QStringLiteral("竖直"), false, QStringLiteral("crossing"),
           kArrangementGroup)
      .geometry = QRect(250, 25, 48, 20);

  addShapeControls(QStringLiteral("初始点直径"), QStringLiteral("0.12"));

  addGroup(kTableGroup, QStringLiteral("网点参数设置(表格内设置网点直径变化)")).geometry =
      QRect(316, 0, 265, 322);
  addEdit(kPitchX1, QStringLiteral("X初始间距"), QStringLiteral("0.18"), kTableGroup).geometry =
      QRect(70, 24, 56, 20);
  addEdit(kPitchX2, QStringLiteral("X终止间距"), QStringLiteral("0.13"), kTableGroup).geometry =
      QRect(70, 48, 56, 20);
  addEdit(kPitchY1, QStringLiteral("Y初始间距"), QStringLiteral("0.22"), kTableGroup).geometry =
      QRect(198, 24, 56, 20);
  addEdit(kPitchY2, QStringLiteral("Y终止间距"), QStringLiteral("0.15"), kTableGroup).geometry =
      QRect(198, 48, 56, 20);
  addEdit(QStringLiteral("编辑框_灯口宽"), QStringLiteral("灯口宽"), QStringLiteral("3"), kTableGroup)
      .geometry = QRect(70, 72, 56, 20);
  addTableControl(kTableGroup);

  addGroup(kCommonGroup, QStringLiteral("公共参数")).geometry = QRect(8, 220, 304, 132);
  addGroup(kDistributionGroup, QStringLiteral("网点分布参数"), kCommonGroup).geometry =
      QRect(8, 22, 140, 76);
  addEdit(kLedCount, QStringLiteral("LED灯数量:"), QStringLiteral("2"), kDistributionGroup)
      .geometry = QRect(78, 26, 54, 20);
  addEdit(kLedPitch, QStringLiteral("LED灯距:"), QStringLiteral("8"), kDistributionGroup).geometry =
      QRect(78, 50, 54, 20);
  addGroup(kZoneGroup, QStringLiteral("网点区域"), kCommonGroup).geometry = QRect(156, 22, 140, 76);
  addEdit(kLength, QStringLiteral("X轴向长度"), QStringLiteral("20"), kZoneGroup).geometry =
      QRect(78, 26, 54, 20);
  addEdit(kWidth, QStringLiteral("Y轴向宽度"), QStringLiteral("16"), kZoneGroup).geometry =
      QRect(78, 50, 54, 20);
  addCheck(QStringLiteral("选择框_乱数排列"), QStringLiteral("乱数排列"), false, kCommonGroup)
      .geometry = QRect(10, 104, 100, 20);

  addButton(kCapture, QStringLiteral("设计数据入库")).geometry = QRect(316, 328, 100, 26);
  // The two-sided check is hidden but left enabled; ApplyLengthRule and placeSmartDots both read
  // it.
  Control& twoSided = addCheck(kTwoSided, QStringLiteral("双面入射光源"), false, kCommonGroup);
  twoSided.geometry = QRect(156, 104, 120, 20);
  twoSided.visible = false;
  addButton(kOk, QStringLiteral("确  定")).geometry = QRect(424, 328, 76, 26);
  addButton(kCancel, QStringLiteral("取  消")).geometry = QRect(504, 328, 76, 26);

  // The default adapter drops the table and params arguments, since placeSmartDots reads the table
  // through targetField.
  placeDots = [this](const SmartPlacementInput& input, const ZoneTable&, const LayoutParams&,
                    DesignContext& context) { return placeSmartDots(input, context); };

  applyShapeRule();
  refillParams();
  rebuildTable();
  // Running lengthChanged here derives the final diameter and the pitches from the default length
  // 20 and initial diameter 0.12.
  lengthChanged();
}

// Slot 5 reads the X initial pitch and every other slot passed here the X final pitch.
QString SmartLayoutWindow::slotField(int slot) const { return slot == 5 ? kPitchX1 : kPitchX2; }

void SmartLayoutWindow::textChanged(const QString& name) {
  if (name == kLength)
    lengthChanged();
  else if (name == kWidth || name == kLedCount || name == kLedPitch)
    rebuildForField(name);
}

void SmartLayoutWindow::clicked(const QString& name) {
  // The capture button does nothing while captureDesignRecord is empty.
  if (name == kCapture && captureDesignRecord) captureDesignRecord(*this);
}

void SmartLayoutWindow::selectionChanged(const QString& name) {
  if (name == kShape) applyShapeRule();
}

void SmartLayoutWindow::lengthChanged() {
  // A length that reads as zero leaves the final diameter and the pitches as they were.
  if (isZero(numberOfF(text(kLength)))) return;
  ApplyLengthRule();
  rebuildForField(kLength);
}

void SmartLayoutWindow::ApplyLengthRule() {
  const float initial = numberOfF(text(kDiameter1));
  const float length = numberOfF(text(kLength));
  // Two-sided light divides by 32 instead of 16; e.g. initial 0.12 and length 20 give 0.15
  // one-sided and 0.075 two-sided.
  float final = checked(kTwoSided) ? initial * length / 32.0f : initial * length / 16.0f;
  const float floor = initial + 0.05f;
  // The final diameter never stays more than kTolerance below initial + 0.05; in the example 0.15
  // is raised to 0.17.
  if (final - floor < -float(kTolerance)) final = floor;
  setText(kDiameter2, toFixed(double(final), 2));

  const int last = table_.columnCount() - 1;
  // While a table loads, the field takes the table's last-column diameter instead, so the imported
  // value overrides the computed one; otherwise the computed value is written into cell (1, last).
  if (tableLoading_)
    setText(kDiameter2, table_.text(1, last));
  else
    table_.setText(1, last, text(kDiameter2));

  // Each pitch reads the field set just before it, so the order matters; from a final diameter of
  // 0.17: Y final 0.19, X final 0.19 × cos(0.5236) ≈ 0.165, X initial about 0.215 and Y initial
  // about 0.235.
  setText(kPitchY2, toText(numberOf(text(kDiameter2)) + 0.02));
  setText(kPitchX2, toFixed(numberOf(text(kPitchY2)) * std::cos(0.5235987755833333), 3));
  setText(kPitchX1, toText(numberOf(text(kPitchX2)) + 0.05));
  setText(kPitchY1, toText(numberOf(text(kPitchY2)) + 0.07));
}

// The initial diameter field takes the imported table's cell (2, 1).
void SmartLayoutWindow::importedDiameter() { setText(kDiameter1, table_.text(2, 1)); }

void SmartLayoutWindow::importedLength(const QString& text) {
  // An unchanged X length raises no event, yet the final diameter must still
  // come from the imported table.
  if (this->text(kLength) == text)
    lengthChanged();
  else
    setText(kLength, text);
}

void SmartLayoutWindow::ok(DesignContext& context) {
  // The reset makes lastPlacement() empty when no start point is picked.
  lastPlacement_.reset();
  if (!pickStart(context)) return;
  refillParams();
  const int last = table_.columnCount() - 1;
  SmartPlacementInput input;
  // Radii are half the table's diameters: the initial one from cell (2, 1) and the final one from
  // (1, last).
  input.initialRadius = numberOfF(table_.text(2, 1)) / 2.0f;
  input.finalRadius = numberOfF(table_.text(1, last)) / 2.0f;
  input.length = numberOfF(table_.text(0, last));
  input.width = numberOfF(table_.text(1, 0));
  const cad::CadPoint picked = context.cad.startPoint();
  // The start moves down by half the width, e.g. y 100 and width 16 give 92.
  input.start = {picked.x, picked.y - double(input.width) / 2.0, picked.z};
  input.pitchX1 = numberOfF(text(kPitchX1));
  input.pitchX2 = numberOfF(text(kPitchX2));
  input.pitchY1 = numberOfF(text(kPitchY1));
  input.pitchY2 = numberOfF(text(kPitchY2));
  // The input is stored before the zero check, so it shows the values that stopped the command.
  lastPlacement_ = input;
  if (isZero(input.width) || isZero(input.length) || isZero(input.initialRadius) ||
      isZero(input.finalRadius)) {
    lastOkStop_ = OkStop::MissingValues;
    return;
  }

  const std::size_t before = drawingEntityCount(context.cad);
  lastDotCount_ = 0;
  QString why;
  if (placeDots) why = placeDots(input, table_, params_, context);
  // The dot count is reset before placing, so only a placement that counted dots adds the report.
  const QString report = lastDotCount_ > 0 ? QStringLiteral("共绘制%1个网点").arg(lastDotCount_) : QString();
  finishOk(context, before, why, report);
}

TargetField SmartLayoutWindow::targetField(QString* why) {
  TargetField field;
  // A default TransitionShape is used, with no curve settings from this window.
  field.build(table_, TransitionShape{}, why);
  return field;
}

QString SmartLayoutWindow::placeSmartDots(const SmartPlacementInput& input, DesignContext& context) {
  QString why;
  const TargetField field = targetField(&why);
  if (!why.isEmpty()) return why;
  lastTarget_ = field;
  SmartFieldInput in;
  in.pitchX1 = input.pitchX1;
  in.pitchX2 = input.pitchX2;
  in.pitchY1 = input.pitchY1;
  in.pitchY2 = input.pitchY2;
  in.length = input.length;
  in.width = input.width;
  in.crossed = checked(QStringLiteral("单选框_交叉"));
  in.twoSided = checked(kTwoSided);
  // A cancel while planning leaves the drawing as it was: nothing is drawn
  // before the plan is whole.
  DotPlan plan = planSmartField(in, field, progressBetween(0, 0.85, true, nullptr));
  if (!plan.whyEmpty.isEmpty()) return plan.whyEmpty;
  lastDotCount_ = plan.count();
  drawPlan(context.cad, plan, input.start, progressBetween(0.85, 1, false, nullptr));
  // Without keepPlan the plan is dropped after drawing, and lastPlan() is left empty.
  lastPlan_ = keepPlan ? std::move(plan) : DotPlan{};
  return {};
}

}  // namespace parvel
