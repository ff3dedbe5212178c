#pragma once
// SmartLayoutWindow "常规布点参数智能设计(暗区自动生成)": dot diameters grow over
// the zone as a zone table of diameters says; the final diameter and the four
// pitches follow the initial diameter and the zone length (ApplyLengthRule).
#include <functional>
#include <optional>

#include "density_layout_form.h"
#include "layout/placement/dot_plan.h"
#include "layout/placement/target_field.h"

namespace parvel {

// What the OK command hands to the placement step.
struct SmartPlacementInput {
  cad::CadPoint start;  // the picked point moved down by half the zone width
  float pitchX1 = 0, pitchX2 = 0, pitchY1 = 0, pitchY2 = 0;
  float initialRadius = 0, finalRadius = 0;
  float length = 0, width = 0;
};

class SmartLayoutWindow : public DensityLayoutForm {
 public:
  static inline const QString kPitchX1 = QStringLiteral("编辑框_X间距1");
  static inline const QString kPitchX2 = QStringLiteral("编辑框_X间距2");
  static inline const QString kPitchY1 = QStringLiteral("编辑框_Y间距1");
  static inline const QString kPitchY2 = QStringLiteral("编辑框_Y间距2");
  static inline const QString kCapture = QStringLiteral("按钮_数据入库");

  explicit SmartLayoutWindow(LayoutParams& params);

  void ok(DesignContext& context) override;

  // Final diameter and pitches from the initial diameter and the X length.
  void ApplyLengthRule();

  // What the last OK command read for the placement step, also when it then
  // stopped on a zero value (none when it stopped before reading the table).
  const std::optional<SmartPlacementInput>& lastPlacement() const { return lastPlacement_; }

  // The placement of the dots, between the table values and the completion
  // message; it also gets the shape sizes in LayoutParams and the table, and
  // returns why no dot was drawn (empty when dots were). The window's own
  // placement unless replaced.
  std::function<QString(const SmartPlacementInput&, const ZoneTable&, const LayoutParams&,
                        DesignContext&)>
      placeDots;

  // The window's placement: the diameter field from the table, the plan
  // (refused when dots would overlap), then the drawing.
  QString placeSmartDots(const SmartPlacementInput& input, DesignContext& context);
  TargetField targetField(QString* why = nullptr) override;
  QString targetUnit() const override { return QStringLiteral("mm"); }
  const std::optional<TargetField>& lastTarget() const { return lastTarget_; }
  std::size_t lastDotCount() const { return lastDotCount_; }
  bool keepPlan = false;
  const DotPlan& lastPlan() const { return lastPlan_; }
  // "设计数据入库": stores the design as a record; set by the records code.
  std::function<void(SmartLayoutWindow&)> captureDesignRecord;

 protected:
  QString slotField(int slot) const override;
  void textChanged(const QString& name) override;
  void clicked(const QString& name) override;
  void selectionChanged(const QString& name) override;
  void importedDiameter() override;
  void importedLength(const QString& text) override;
  void importFinished() override { tableLoading_ = false; }

 private:
  void lengthChanged();

  std::optional<SmartPlacementInput> lastPlacement_;
  std::optional<TargetField> lastTarget_;
  std::size_t lastDotCount_ = 0;
  DotPlan lastPlan_;
};

}  // namespace parvel
