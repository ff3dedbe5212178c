#pragma once
// The process-wide state: created before the main window, released when the
// process ends.
#include <QString>

#include "cad/cad_connection.h"
#include "layout/layout_params.h"
#include "records/table_routines.h"

namespace parvel {

struct ProcessState {
  QString programDir;  // without a closing separator
  cad::CadConnection cad;
  LayoutParams params;
  QString configPath;        // settings file
  // The design database: its path, its (empty) password, and the connection
  // and recordset every command opens and closes again.
  records::DesignDatabase database;
};

// The program's directory: the executable's, or PARVEL_PROGRAM_DIR when set
// (tests point it at a temporary folder so nothing is written beside the
// built program).
QString programDirectory();

}  // namespace parvel
