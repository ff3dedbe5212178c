#pragma once
// What a design window's OK command works with: the process's CAD connection
// and layout parameters, and the interaction interface for its questions.
#include "cad/cad_connection.h"
#include "common/interaction.h"
#include "layout/layout_params.h"

namespace parvel {

struct DesignContext {
  cad::CadConnection& cad;
  LayoutParams& params;
  Interaction& ui;
};

}  // namespace parvel
