#pragma once
// A drawing application without a screen for running the density windows'
// OK commands.
#include "cad/cad_connection.h"
#include "cad/headless_host.h"
#include "common/scripted_interaction.h"
#include "layout/design_context.h"

namespace parvel::testing {

struct DensityTestCad {
  cad::HeadlessHost host;
  cad::Application app{&host};
  cad::CadConnection cad;
  ScriptedInteraction ui;
  LayoutParams params;
  DesignContext context{cad, params, ui};

  DensityTestCad() {
    app.documents()->Add();
    cad.ConnectCad(ui, [this] { return &app; });
  }
  void answerPoint(double x, double y, double z = 0) { host.points.push_back(cad::CadPoint{x, y, z}); }
};

}  // namespace parvel::testing
