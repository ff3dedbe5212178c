#pragma once
// How the library's drawing commands end: the question whether to show the
// whole drawing (OK zooms to it), then the banner on the command line.
#include "cad/cad_connection.h"
#include "common/interaction.h"

namespace parvel {

void AskToShowWholeDrawing(cad::CadConnection& cad, Interaction& ui);

}  // namespace parvel
