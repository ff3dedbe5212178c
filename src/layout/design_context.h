#pragma once
// What a design window's OK command works with: the process's CAD connection
// and layout parameters, the interaction interface for its questions, and the
// design database for the windows that store records.
#include "cad/cad_connection.h"
#include "common/interaction.h"
#include "layout/layout_params.h"

namespace parvel {
namespace records {
struct DesignDatabase;
}

struct DesignContext {
  cad::CadConnection& cad;
  LayoutParams& params;
  Interaction& ui;
  records::DesignDatabase* database = nullptr;  // none: records are not kept
};

}  // namespace parvel
