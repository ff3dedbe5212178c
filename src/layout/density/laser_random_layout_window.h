#pragma once
// LaserRandomLayoutWindow "激光等点乱数布点": equal round dots whose coverage
// follows a zone table of percentages. Its OK command picks a start point and
// derives LaserLayoutSpec for the placement step.
#include <functional>
#include <optional>

#include "density_layout_form.h"
#include "layout/placement/coverage_check.h"
#include "layout/placement/dot_plan.h"
#include "layout/placement/target_field.h"

namespace parvel {

struct LaserLayoutSpec {
  float nearCoverage = 0;  // table (2, 1) / 100
  float farCoverage = 0;   // table (1, C-1) / 100
  int transition = 0;      // 0 linear, 1 curve 1, 2 curve 2
  float coefficient1 = 0;
  int coefficient2 = 0;
  float coefficient3 = 0;
  float dotRadius = 0;
  float lengthX = 0;       // whole blocks of 9 (d + g) in random arrangement
  float widthY = 0;
};

// What the placement step of the OK command receives.
struct LaserPlacement {
  const LaserLayoutSpec& laserLayout;
  cad::CadPoint start;
  const ZoneTable& table;
  DesignContext& context;
};

class LaserRandomLayoutWindow : public DensityLayoutForm {
 public:
  static inline const QString kDensityGroup = QStringLiteral("分组框_网点密度");
  static inline const QString kRandom = QStringLiteral("单选框_随机");
  static inline const QString kUniform = QStringLiteral("单选框_规则");
  static inline const QString kGap = QStringLiteral("编辑框_分布1");
  static inline const QString kUniformity = QStringLiteral("编辑框_分布2");
  static inline const QString kRandomOption = QStringLiteral("选择框_乱数排列");
  static inline const QString kRandomLabel = QStringLiteral("标签25");

  explicit LaserRandomLayoutWindow(LayoutParams& params);

  void ok(DesignContext& context) override;

  // The LaserLayoutSpec the last OK command derived, also when it then
  // stopped on a zero value (none when it stopped before deriving one).
  const std::optional<LaserLayoutSpec>& lastSpec() const { return lastSpec_; }
  // Derives LaserLayoutSpec from the fields and the table as OK step 4 does.
  LaserLayoutSpec deriveSpec();

  // The placement of the dots, between LaserLayoutSpec and the completion
  // message: returns why no dot was drawn (empty when dots were). The
  // window's own placement unless replaced.
  std::function<QString(const LaserPlacement&)> placeDots;

  // The window's placement: plans the dots from the table, checks the plan's
  // coverage against the target and draws it.
  QString placeLaserDots(const LaserPlacement& placement);
  // The target field, the plan's size and its coverage check of the last
  // placement (none before one has been planned).
  const std::optional<TargetField>& lastTarget() const { return lastTarget_; }
  const std::optional<CoverageCheck>& lastCheck() const { return lastCheck_; }
  std::size_t lastDotCount() const { return lastDotCount_; }
  // The target field of the current table and transition.
  TargetField targetField(QString* why = nullptr) override;
  QString targetUnit() const override { return QStringLiteral("%"); }
  // Keeps the plan of the next placement for the caller instead of dropping it
  // once drawn (tests and the coverage picture).
  bool keepPlan = false;
  const DotPlan& lastPlan() const { return lastPlan_; }

 protected:
  QString slotField(int slot) const override;
  void textChanged(const QString& name) override;
  void clicked(const QString& name) override;
  void selectionChanged(const QString& name) override;

 private:
  void applyArrangementRule();
  void applyRandomOptionRule();
  void applyCoefficientRule();
  void clampUniformity();
  void updateDensityCaption();

  std::optional<LaserLayoutSpec> lastSpec_;
  std::optional<TargetField> lastTarget_;
  std::optional<CoverageCheck> lastCheck_;
  std::size_t lastDotCount_ = 0;
  DotPlan lastPlan_;
};

}  // namespace parvel
