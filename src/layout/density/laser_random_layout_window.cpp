/*
 * Builds the laser equal-dot window: group boxes and controls at fixed pixel places, a coverage
 * zone table, and rules that enable or grey out controls as radios and checks change. Edits refill
 * the parameters and the density caption, clamp the uniformity or rebuild the table. OK picks a
 * start point, derives a LaserLayoutSpec from the table and fields, and stops when a size or
 * coverage is zero. Otherwise it runs placeDots, whose default plans the dots against the target
 * field, checks the plan's coverage and only then draws it; the report gives the counts and the
 * worst deviation.
 */
#include "laser_random_layout_window.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/numbers.h"
#include "layout/design_run.h"
#include "layout/placement/group_tiles.h"
#include "layout/placement/laser_placement.h"
#include "layout/placement/plan_drawing.h"
#include "layout/random_source.h"
#include "records/table_routines.h"

namespace parvel {
namespace {

const QString kArrangementGroup = QStringLiteral("分组框_网点形状及排列方式");
const QString kCommonGroup = QStringLiteral("分组框_公共参数");
const QString kTransitionGroup = QStringLiteral("分组框_网点过渡设置");
const QString kZoneGroup = QStringLiteral("分组框_网点区域");
const QString kDistributionGroup = QStringLiteral("分组框_网点分布参数");
const QString kRandomGroup = QStringLiteral("分组框_均匀乱数选项");
const QString kTransition[3] = {QStringLiteral("单选框_过渡1"), QStringLiteral("单选框_过渡2"),
                                QStringLiteral("单选框_过渡3")};
const QString kCoefficient[3] = {QStringLiteral("编辑框_过渡系数1"), QStringLiteral("编辑框_过渡系数2"),
                                 QStringLiteral("编辑框_过渡系数3")};
const QString kCrossed = QStringLiteral("单选框_交叉");
const QString kVertical = QStringLiteral("单选框_竖直");
const QString kRandomFactors[3] = {QStringLiteral("编辑框_移动系数"), QStringLiteral("编辑框_曲线移系数1"),
                                   QStringLiteral("编辑框_曲线移系数2")};
const QString kDensityCaption = QStringLiteral("网点密度设置：当前最大%1，最小%2");

// Shows a ratio as a percent with one decimal, e.g. 0.4 gives 40.0; a ratio whose percent is
// infinite or NaN shows a dash.
QString percentText(float ratio) {
  const double percent = double(ratio) * 100.0;
  return std::isfinite(percent) ? toFixed(percent, 1) : QStringLiteral("-");
}

// Rounds a length to whole blocks of side `block`, halves away from zero. A
// block of no size, or one too large for a float, holds nothing: the OK then
// stops on a zero length instead of handing NaN to the placement.
float wholeBlocks(float value, float block) {
  if (isZero(block) || !std::isfinite(block)) return 0.0f;
  // E.g. block 0.54 and value 20: 20 / 0.54 ≈ 37.04 rounds to 37, giving about 19.98.
  return block * std::round(value / block);
}

// The whole part of a number, held within an int (a float beyond its range
// would not convert).
int wholeNumber(float value) {
  // Clamping in double keeps values such as 1e12 at INT_MAX; trunc drops the fraction toward zero,
  // so -2.7 gives -2.
  return int(std::clamp(double(std::trunc(value)), double(INT_MIN), double(INT_MAX)));
}

}  // namespace

LaserRandomLayoutWindow::LaserRandomLayoutWindow(LayoutParams& params)
    : DensityLayoutForm(QStringLiteral("激光等点乱数布点"), params, ZoneTableKind::Density) {
  addGroup(kArrangementGroup, QStringLiteral("网点形状及排列方式")).geometry = QRect(8, 0, 304, 58);
  Control& shape = addCombo(kShape, QStringLiteral("请选择网点形状："),
                            {"圆形", "椭圆形", "矩形", "正多边形"}, 0, kArrangementGroup);
  shape.enabled = false;  // the layout always uses round dots
  shape.geometry = QRect(108, 24, 80, 22);
  addRadio(kRandom, QStringLiteral("随机"), false, QStringLiteral("arrangement"), kArrangementGroup)
      .geometry = QRect(196, 25, 50, 20);
  addRadio(kUniform, QStringLiteral("均匀"), true, QStringLiteral("arrangement"), kArrangementGroup)
      .geometry = QRect(250, 25, 48, 20);

  addShapeControls(QStringLiteral("网点直径"), QStringLiteral("0.05"));

  // The caption starts with blank percentages; updateDensityCaption fills them in from the current
  // diameter and gap.
  addGroup(kDensityGroup, QStringLiteral("网点密度设置：当前最大    ，最小")).geometry =
      QRect(316, 0, 265, 216);
  addTableControl(kDensityGroup);

  addGroup(kCommonGroup, QStringLiteral("公共参数")).geometry = QRect(8, 222, 573, 184);
  addGroup(kTransitionGroup, QStringLiteral("网点过渡设置"), kCommonGroup).geometry =
      QRect(8, 22, 180, 156);
  const QString transitionLabels[3] = {"线性过渡", "曲线1过渡", "曲线2过渡"};
  // Curve 1 (index 1) is the transition checked by default; the three radios share one group, so
  // only one is ever on.
  for (int i = 0; i < 3; ++i)
    addRadio(kTransition[i], transitionLabels[i], i == 1, QStringLiteral("transition"),
             kTransitionGroup)
        .geometry = QRect(10, 22 + 20 * i, 120, 20);
  const QString coefficientDefaults[3] = {"1.2", "2", "1"};
  for (int i = 0; i < 3; ++i)
    addEdit(kCoefficient[i], QStringLiteral("曲线系数%1").arg(i + 1), coefficientDefaults[i],
            kTransitionGroup)
        .geometry = QRect(84, 86 + 22 * i, 80, 20);

  addGroup(kZoneGroup, QStringLiteral("网点区域"), kCommonGroup).geometry = QRect(196, 22, 150, 76);
  addEdit(kLength, QStringLiteral("X轴向长度"), QStringLiteral("20"), kZoneGroup).geometry =
      QRect(76, 26, 64, 20);
  addEdit(kWidth, QStringLiteral("Y轴向宽度"), QStringLiteral("16"), kZoneGroup).geometry =
      QRect(76, 50, 64, 20);

  addGroup(kDistributionGroup, QStringLiteral("网点分布参数"), kCommonGroup).geometry =
      QRect(354, 22, 211, 118);
  // The four arrays pair by index: field name, label and default text.
  const QString distribution[4] = {kGap, kUniformity, kLedCount, kLedPitch};
  const QString distributionLabels[4] = {"网点最小间隙", "均匀度(1-10):", "LED灯数量:", "LED灯距:"};
  const QString distributionDefaults[4] = {"0.012", "5", "2", "8"};
  for (int i = 0; i < 4; ++i)
    addEdit(distribution[i], distributionLabels[i], distributionDefaults[i], kDistributionGroup)
        .geometry = QRect(110, 26 + 22 * i, 80, 20);

  // The group is 72 pixels high: the random coefficients below that stay out of sight.
  addGroup(kRandomGroup, QStringLiteral("均匀乱数选项"), kCommonGroup).geometry =
      QRect(196, 104, 150, 72);
  addCheck(kRandomOption, QStringLiteral("乱数排列"), true, kRandomGroup).geometry =
      QRect(8, 24, 100, 20);
  addRadio(kCrossed, QStringLiteral("交叉"), false, QStringLiteral("crossing"), kRandomGroup)
      .geometry = QRect(8, 46, 60, 20);
  addRadio(kVertical, QStringLiteral("竖直"), true, QStringLiteral("crossing"), kRandomGroup)
      .geometry = QRect(72, 46, 60, 20);
  addLabel(kRandomLabel, QStringLiteral("乱数系数"), kRandomGroup).geometry = QRect(8, 76, 60, 20);
  addEdit(kRandomFactors[0], QString(), QStringLiteral("3"), kRandomGroup).geometry =
      QRect(72, 76, 60, 20);
  addEdit(kRandomFactors[1], QString(), QStringLiteral("0.03"), kRandomGroup).geometry =
      QRect(8, 100, 60, 20);
  addEdit(kRandomFactors[2], QString(), QStringLiteral("15"), kRandomGroup).geometry =
      QRect(72, 100, 60, 20);

  // The two-sided check is hidden and disabled, so the designer cannot change it from this window.
  Control& twoSided = addCheck(kTwoSided, QStringLiteral("双面入射光源"), false, kCommonGroup);
  twoSided.geometry = QRect(354, 146, 120, 20);
  twoSided.visible = false;
  twoSided.enabled = false;

  addButton(kOk, QStringLiteral("确  定")).geometry = QRect(392, 412, 88, 26);
  addButton(kCancel, QStringLiteral("取  消")).geometry = QRect(492, 412, 88, 26);

  // The window's own placement is the default; callers may replace placeDots, and ok() skips
  // placement when it is empty.
  placeDots = [this](const LaserPlacement& placement) { return placeLaserDots(placement); };

  // The enable rules run once so the first control states match the default radios and checks;
  // applyArrangementRule also runs the random-option rule.
  applyShapeRule();
  applyArrangementRule();
  refillParams();
  rebuildTable();
  if (!isZero(numberOfF(text(kDiameter1)))) {
    refillParams();
    updateDensityCaption();
  }
  updateDensityCaption();
}

// Slot 5 reads the gap field and every other slot passed here reads the uniformity field.
QString LaserRandomLayoutWindow::slotField(int slot) const {
  return slot == 5 ? kGap : kUniformity;
}

void LaserRandomLayoutWindow::textChanged(const QString& name) {
  if (name == kDiameter1 || name == kGap) {
    // A diameter or gap that reads as zero leaves the parameters and the caption as they were.
    if (isZero(numberOfF(text(name)))) return;
    refillParams();
    updateDensityCaption();
  } else if (name == kUniformity) {
    clampUniformity();
  } else if (name == kLedCount || name == kLedPitch || name == kLength || name == kWidth) {
    rebuildForField(name);
  }
}

void LaserRandomLayoutWindow::clicked(const QString& name) {
  if (name == kRandom || name == kUniform) {
    applyArrangementRule();
  } else if (name == kRandomOption) {
    applyRandomOptionRule();
  } else if (name == kTransition[0] || name == kTransition[1] || name == kTransition[2]) {
    applyCoefficientRule();
  }
}

void LaserRandomLayoutWindow::selectionChanged(const QString& name) {
  if (name == kShape) applyShapeRule();
}

void LaserRandomLayoutWindow::applyArrangementRule() {
  // Random arrangement disables the random option and both crossing radios; the random-option rule
  // then runs because its state also depends on the uniform radio.
  const bool random = checked(kRandom);
  setEnabled(kRandomOption, !random);
  setEnabled(kCrossed, !random);
  setEnabled(kVertical, !random);
  applyRandomOptionRule();
}

void LaserRandomLayoutWindow::applyRandomOptionRule() {
  // The factors are live only when the random option and uniform arrangement are both on; choosing
  // random greys them and their label even while the check stays ticked.
  const bool on = checked(kRandomOption) && checked(kUniform);
  for (const QString& factor : kRandomFactors) setEnabled(factor, on);
  setTextColour(kRandomLabel, on ? QColor(Qt::black) : QColor(192, 192, 192));
}

void LaserRandomLayoutWindow::applyCoefficientRule() {
  int enabledCount = 0;  // linear: none, curve 1: the first two, curve 2: all three
  if (checked(kTransition[1])) enabledCount = 2;
  if (checked(kTransition[2])) enabledCount = 3;
  for (int i = 0; i < 3; ++i) setEnabled(kCoefficient[i], i < enabledCount);
}

void LaserRandomLayoutWindow::clampUniformity() {
  // Values above 10 are set back to 10 and values below 1 up to 1; isAbove(1.0, value) is the
  // below-1 test, and a value in range such as 5 stays as typed.
  const double value = numberOf(text(kUniformity));
  if (isAbove(value, 10.0))
    setText(kUniformity, QStringLiteral("10"));
  else if (isAbove(1.0, value))
    setText(kUniformity, QStringLiteral("1"));
}

void LaserRandomLayoutWindow::updateDensityCaption() {
  // params_[1] is the dot diameter and params_[5] the gap, the same slots placeLaserDots reads.
  const DensityRange range = densityRange(float(params_[1]), float(params_[5]));
  setGroupCaption(kDensityGroup,
                  kDensityCaption.arg(percentText(range.maximum), percentText(range.minimum)));
}

LaserLayoutSpec LaserRandomLayoutWindow::deriveSpec() {
  // Refilling first makes params_ match the current fields before the spec reads them.
  refillParams();
  const int last = table_.columnCount() - 1;
  LaserLayoutSpec laserLayout;
  // The table holds percentages: near coverage comes from cell (2, 1) and far coverage from (1,
  // last), so 35 becomes 0.35.
  laserLayout.nearCoverage = numberOfF(table_.text(2, 1)) / 100.0f;
  laserLayout.farCoverage = numberOfF(table_.text(1, last)) / 100.0f;
  laserLayout.transition = checked(kTransition[2]) ? 2 : checked(kTransition[1]) ? 1 : 0;
  laserLayout.coefficient1 = numberOfF(text(kCoefficient[0]));
  // coefficient2 keeps only the whole part, e.g. 2.7 gives 2.
  laserLayout.coefficient2 = wholeNumber(numberOfF(text(kCoefficient[1])));
  laserLayout.coefficient3 = numberOfF(text(kCoefficient[2]));
  laserLayout.dotRadius = float(params_[1]) / 2.0f;
  // Length comes from the last column of row 0 and width from cell (1, 0).
  laserLayout.lengthX = numberOfF(table_.text(0, last));
  laserLayout.widthY = numberOfF(table_.text(1, 0));
  if (checked(kRandom)) {
    // In random arrangement both sizes round to whole blocks of 9 × (diameter + gap); e.g.
    // diameter 0.05 and gap 0.012 give a block of 0.558, and a length of 20 becomes 36 blocks,
    // about 20.09.
    const float block = 9.0f * (float(params_[1]) + float(params_[5]));
    laserLayout.lengthX = wholeBlocks(laserLayout.lengthX, block);
    laserLayout.widthY = wholeBlocks(laserLayout.widthY, block);
  }
  return laserLayout;
}

void LaserRandomLayoutWindow::ok(DesignContext& context) {
  // The reset makes lastSpec() empty when no start point is picked.
  lastSpec_.reset();
  if (!pickStart(context)) return;
  const LaserLayoutSpec laserLayout = deriveSpec();
  // The spec is stored before the zero check, so lastSpec() shows the values that stopped the
  // command.
  lastSpec_ = laserLayout;
  if (isZero(laserLayout.widthY) || isZero(laserLayout.lengthX) || isZero(laserLayout.nearCoverage) ||
      isZero(laserLayout.farCoverage)) {
    lastOkStop_ = OkStop::MissingValues;
    return;
  }

  // The entity count is taken before placing and handed to finishOk together with the reason and
  // the report.
  const std::size_t before = drawingEntityCount(context.cad);
  // Clearing the last results keeps a failed or cancelled placement from reporting a stale check,
  // target or count.
  lastCheck_.reset();
  lastTarget_.reset();
  lastDotCount_ = 0;
  QString why;
  if (placeDots) why = placeDots(LaserPlacement{laserLayout, context.cad.startPoint(), table_, context});
  QString report;
  // A check is stored only when planning and checking both ended without a cancel, so other
  // outcomes give an empty report.
  if (lastCheck_)
    report = QStringLiteral("共绘制%1个网点；覆盖率偏差最大的窗口偏差%2个百分点（%3/%4个窗口在允许范围内）")
                 .arg(lastDotCount_)
                 .arg(toFixed(lastCheck_->worstError, 2))
                 .arg(lastCheck_->windowsWithin)
                 .arg(lastCheck_->windows.size());
  if (lastCheck_ && lastTarget_) {
    // A table asking more than the dot and gap allow is drawn at the densest.
    const double densest = double(densityRange(float(params_[1]), float(params_[5])).maximum) * 100.0;
    if (lastTarget_->maximum() > densest + kTolerance)
      report += QStringLiteral("；表格中最大覆盖率%1超过当前最大%2，该处按最密布点")
                    .arg(toFixed(lastTarget_->maximum(), 1), toFixed(densest, 1));
  }
  finishOk(context, before, why, report);
}

TargetField LaserRandomLayoutWindow::targetField(QString* why) {
  // The radio order and the coefficient reading match deriveSpec, so the preview and the placement
  // use the same transition.
  TransitionShape shape;
  shape.kind = checked(kTransition[2])   ? Transition::Curve2
               : checked(kTransition[1]) ? Transition::Curve1
                                         : Transition::Linear;
  shape.c1 = numberOfF(text(kCoefficient[0]));
  shape.c2 = wholeNumber(numberOfF(text(kCoefficient[1])));
  shape.c3 = numberOfF(text(kCoefficient[2]));
  TargetField field;
  // build fills why when the table cannot give a field; callers test why rather than the field.
  field.build(table_, shape, why);
  return field;
}

QString LaserRandomLayoutWindow::placeLaserDots(const LaserPlacement& placement) {
  const LaserLayoutSpec& laserLayout = placement.laserLayout;
  QString why;
  TargetField field = targetField(&why);
  if (!why.isEmpty()) return why;
  lastTarget_ = field;

  LaserFieldInput in;
  in.diameter = float(params_[1]);
  in.gap = float(params_[5]);
  in.length = laserLayout.lengthX;
  in.width = laserLayout.widthY;
  in.random = checked(kRandom);
  in.crossed = checked(kCrossed);
  in.irregular = checked(kRandomOption) && checked(kUniform);
  in.uniformity = numberOfF(text(kUniformity));

  GroupTiles tiles;
  // Tiles load only for random arrangement and only when a database is present; otherwise an empty
  // GroupTiles is passed.
  if (in.random && placement.context.database) tiles.loadLibrary(*placement.context.database);
  // Planning and checking may be cancelled; nothing is drawn until both are
  // done, so a cancel leaves the drawing as it was.
  bool cancelled = false;
  // Progress runs from 0 to 75 % for planning, 75 to 90 % for checking and 90 to 100 % for
  // drawing; only the first two can cancel, and both write one flag.
  DotPlan plan = planLaserField(in, field, tiles, layoutRandom(), progressBetween(0, 0.75, true, &cancelled));
  // A plan that gives a reason instead of dots returns before any check.
  if (!plan.whyEmpty.isEmpty()) return plan.whyEmpty;
  // Check windows are four block sides wide but never under 2, e.g. a block side of 0.3 gives 2
  // and 0.8 gives 3.2.
  CoverageCheck check = checkCoverage(plan, field, std::max(2.0, 4.0 * laserBlockSide(in)),
                                      progressBetween(0.75, 0.9, true, &cancelled));
  // The flag is tested only after both steps; a cancel in either returns before anything is stored
  // or drawn.
  if (cancelled) return kPlacementCancelled;
  lastCheck_ = std::move(check);
  lastDotCount_ = plan.count();

  // The start point is the middle of the light-entry edge.
  const cad::CadPoint& start = placement.start;
  // Half the width comes off y, e.g. start y 100 and width 16 give origin y 92.
  const cad::CadPoint origin{start.x, start.y - double(in.width) / 2, start.z};
  drawPlan(placement.context.cad, plan, origin, progressBetween(0.9, 1, false, nullptr));
  // Without keepPlan the plan is dropped after drawing, and lastPlan() is left empty.
  if (keepPlan)
    lastPlan_ = std::move(plan);
  else
    lastPlan_ = DotPlan{};
  return {};
}

}  // namespace parvel
