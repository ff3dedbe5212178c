#pragma once
// Reads the model-space entities of a DXF file: circles, ellipses,
// lightweight and 2-D polylines, lines and arcs, from files written by
// Parvel or by other programs.
#include <QString>

#include "drawing.h"

namespace parvel::cad {

// Clears the drawing and fills it from the file. Entities of other types are
// skipped and counted in *skipped. On failure returns false with a message
// naming the file in *error; the drawing is then left empty, so read into a
// drawing that holds nothing yet.
bool loadDxf(const QString& path, Drawing& drawing, QString* error, int* skipped);

}  // namespace parvel::cad
