#pragma once
// A design session without a screen: a drawing application whose point
// prompts and questions are answered from scripts, connected as the program
// connects to its drawing window, with the process's layout parameters and
// design database. The batch tool runs every command in one; tests use the
// same.
#include "cad/cad_connection.h"
#include "cad/drawing.h"
#include "cad/headless_host.h"
#include "common/scripted_interaction.h"
#include "layout/design_context.h"
#include "records/table_routines.h"

namespace parvel {

struct HeadlessSession {
  cad::HeadlessHost host;
  cad::Application app{&host};
  cad::CadConnection cad;
  ScriptedInteraction ui;
  LayoutParams params;
  records::DesignDatabase database;  // its path is the caller's to set
  DesignContext context{cad, params, ui, &database};

  HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  void answerPoint(double x, double y, double z = 0) { host.points.push_back(cad::CadPoint{x, y, z}); }
  cad::Drawing& drawing() { return app.ActiveDocument()->drawing(); }
};

}  // namespace parvel
