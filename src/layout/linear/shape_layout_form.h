#pragma once
// What the linear and L-shaped windows have in common: the shape list with
// one parameter group per shape stacked at one place, the arrangement
// buttons, the pitch and zone groups, the two option boxes and the pictures.
#include <QStringList>

#include "layout/design_form.h"

namespace parvel {

class ShapeLayoutForm : public DesignForm {
 public:
  using DesignForm::DesignForm;

  // Control names both windows share.
  static inline const QString kShapeList = QStringLiteral("组合框_网点形状选择");
  static inline const QString kStaggered = QStringLiteral("单选框_交叉");
  static inline const QString kVertical = QStringLiteral("单选框_竖直");
  static inline const QString kArc = QStringLiteral("单选框_弧形");
  static inline const QString kCurve = QStringLiteral("单选框_曲线");
  static inline const QString kTwoSided = QStringLiteral("选择框_双面光源");
  static inline const QString kRandom = QStringLiteral("选择框_乱数排列");
  static inline const QString kSketch = QStringLiteral("图片框_参数说明");
  static inline const QString kExample = QStringLiteral("图片框_图形示例");
  static inline const QString kOk = QStringLiteral("按钮_确定");
  static inline const QString kCancel = QStringLiteral("按钮_取消");
  // Group boxes of the four shapes, in shape-list order.
  static const QStringList& shapeGroups();

  int shape() const { return selected(kShapeList); }

 protected:
  // Adds the shape list and arrangement group, the four empty shape groups
  // and the picture groups. `shapeGroupHeight` is the stacked groups' height.
  void addShapeControls(const QString& thirdShape, int shapeGroupHeight);
  // Adds the pitch and zone groups at `top`, then the option boxes and the
  // OK and Cancel buttons below them.
  void addCommonControls(int top, const QStringList& pitchDefaults,
                         const QStringList& zoneDefaults);
  // An edit box in row `row` of a shape group's field column.
  Control& addShapeField(const QString& name, const QString& label, const QString& text,
                         const QString& group, int row);
  // The note of the circle group, below its `rows` fields.
  void addDrawingNote(const QString& firstLine, int rows);
  int fieldRowStep = 30;

  // Only the current shape's group shows; the sketch follows the shape.
  void showCurrentShape();
  void setExample(const QString& picture) { setTextSilently(kExample, picture); }
};

}  // namespace parvel
