#pragma once
// The window for a dot field that grows linearly away from a light source on
// one edge of the plate or on two opposite edges.
#include "linear_generator.h"
#include "shape_layout_form.h"

namespace parvel {

class LinearLayoutWindow : public ShapeLayoutForm {
 public:
  LinearLayoutWindow();

  void ok(DesignContext& context) override;

  // The generator's input from slots 1 to 10 and the window's options.
  LinearFieldInput fieldInput(const LayoutParams& params) const;

 protected:
  void textChanged(const QString& name) override;
  void selectionChanged(const QString& name) override;
  void clicked(const QString& name) override;

 private:
  void chooseExample();
  void followZoneLength();  // coupling rule A
  void followBarWidths();   // coupling rule B
  void fillShapeSlots(LayoutParams& params) const;
};

}  // namespace parvel
