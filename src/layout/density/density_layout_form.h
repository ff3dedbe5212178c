#pragma once
// What the laser and smart windows share: the shape groups, the zone table
// with its TableLoading flag, the LED and zone fields that rebuild it, the
// table's export and import around the window's stay-on-top setting, and the
// refill of LayoutParams from the fields.
#include <QColor>
#include <QHash>
#include <functional>

#include "common/grid/grid_csv.h"
#include "common/grid/grid_edit_menu.h"
#include "layout/design_form.h"
#include "layout/placement/dot_plan.h"
#include "layout/placement/target_field.h"
#include "zone_table.h"

namespace parvel {

// Where the last OK command ended before its completion message.
enum class OkStop {
  None,           // ran to the end
  PickCancelled,  // the start point prompt was cancelled
  StartAtOrigin,  // the start point was (0, 0, 0)
  MissingValues,  // a table value it needs was empty or zero
};
QString okStopText(OkStop stop);

class DensityLayoutForm : public DesignForm {
 public:
  static inline const QString kTable = QStringLiteral("高级表格1");
  static inline const QString kShape = QStringLiteral("组合框_网点形状选择");
  static inline const QString kPicture = QStringLiteral("图片框_参数说明");
  static inline const QString kDiameter1 = QStringLiteral("编辑框_圆1");
  static inline const QString kDiameter2 = QStringLiteral("编辑框_圆2");
  static inline const QString kLedCount = QStringLiteral("编辑框_分布3");
  static inline const QString kLedPitch = QStringLiteral("编辑框_分布4");
  static inline const QString kLength = QStringLiteral("编辑框_区域1");
  static inline const QString kWidth = QStringLiteral("编辑框_区域2");
  static inline const QString kTwoSided = QStringLiteral("选择框_双面光源");
  static inline const QString kOk = QStringLiteral("按钮_确定");
  static inline const QString kCancel = QStringLiteral("按钮_取消");

  ZoneTable& table() { return table_; }
  const ZoneTable& table() const { return table_; }
  bool tableLoading() const { return tableLoading_; }
  LayoutParams& params() { return params_; }

  // The left mouse button released over a field.
  void mouseReleased(const QString& name);
  // An item of the grid's right-button menu.
  void gridEdit(GridEditItem item, Interaction& ui);
  // The window's export and import of its table (the menu's first two items).
  CsvOutcome exportTable(Interaction& ui);
  CsvOutcome importTable(Interaction& ui);

  // Text colour of a label other than the default (invalid when default).
  QColor textColour(const QString& name) const { return textColours_.value(name); }

  // The field the window's placement aims at with the current table and
  // fields: coverage in percent or diameter in mm. *why says what the table
  // lacks when it has no field.
  virtual TargetField targetField(QString* why = nullptr) = 0;
  // "%" or "mm": the unit of the field's values.
  virtual QString targetUnit() const = 0;

  // A long placement's progress: the share done (0 to 1) and whether the
  // designer may still cancel; false cancels. Called with 1 when the
  // placement ends, however it ends. Set by the Qt window.
  std::function<bool(double done, bool cancellable)> onProgress;

  // Where the last OK command stopped.
  OkStop lastOkStop() const { return lastOkStop_; }

  // Lifts (false) and restores (true) the window's stay-on-top setting while
  // a dialog or message of the table is open; set by the Qt window.
  std::function<void(bool onTop)> onStayOnTop;

 protected:
  DensityLayoutForm(const QString& caption, LayoutParams& params, ZoneTableKind kind);

  // The shape combo box, the four shape groups and the picture, as both
  // windows have them; `diameterLabel` and `finalDefault` are the circle
  // group's differences.
  void addShapeControls(const QString& diameterLabel, const QString& finalDefault);
  void addTableControl(const QString& group);
  void applyShapeRule();

  // Recreates the 11 slots from the fields; slots 5 and 6 come from the
  // fields the window names.
  void refillParams();
  virtual QString slotField(int slot) const = 0;  // 5 and 6
  void rebuildTable();
  // The LED count, LED pitch, X length and Y width rule: refill and rebuild
  // unless a table import holds the table.
  void rebuildForField(const QString& name);

  // Import hooks for the smart window's own steps.
  virtual void importedDiameter() {}
  virtual void importedLength(const QString& text) { setText(kLength, text); }
  virtual void importFinished() {}

  void setTextColour(const QString& name, const QColor& colour);
  void setGroupCaption(const QString& group, const QString& caption);

  // How both OK commands end: the completion question (or the warning that
  // no dot was drawn, saying why) and the banner, then `report` on the
  // command line when dots were drawn.
  void finishOk(DesignContext& context, std::size_t entitiesBefore, const QString& whyNoDot,
                const QString& report);
  // Steps 1 to 3 of both OK commands; false when the command stops there.
  bool pickStart(DesignContext& context);

  // The share [from, to] of the whole run that one step of the placement
  // reports in; a step that cannot be cancelled ignores a cancel. *cancelled
  // is set when the designer cancelled.
  PlacementProgress progressBetween(double from, double to, bool cancellable, bool* cancelled);

  LayoutParams& params_;
  ZoneTable table_{kZoneTableRows, kZoneTableColumns};
  bool tableLoading_ = false;
  OkStop lastOkStop_ = OkStop::None;

 public:
  void setStayOnTop(bool onTop) {
    if (onStayOnTop) onStayOnTop(onTop);
  }
  // Restores stay-on-top however the dialog's scope is left.
  struct StayOnTopLift {
    explicit StayOnTopLift(DensityLayoutForm& f) : form(f) { form.setStayOnTop(false); }
    ~StayOnTopLift() { form.setStayOnTop(true); }
    DensityLayoutForm& form;
  };

 private:
  ZoneTableKind kind_;
  QHash<QString, QColor> textColours_;
};

}  // namespace parvel
