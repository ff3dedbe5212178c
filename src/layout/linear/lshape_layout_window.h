#pragma once
// The window for a dot field lit from two adjacent edges, with the dot size
// given at the field's four corners.
#include "lshape_generator.h"
#include "shape_layout_form.h"

namespace parvel {

class LShapeLayoutWindow : public ShapeLayoutForm {
 public:
  LShapeLayoutWindow();

  void ok(DesignContext& context) override;

  // The generator's input from slots 1 to 14 and the window's options.
  LShapeFieldInput fieldInput(const LayoutParams& params) const;

 protected:
  void textChanged(const QString& name) override;
  void selectionChanged(const QString& name) override;
  void clicked(const QString& name) override;

 private:
  void fillShapeSlots(LayoutParams& params) const;
};

}  // namespace parvel
