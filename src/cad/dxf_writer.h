#pragma once
// Writes a drawing as a DXF R2000 (AC1015) file that other CAD programs open:
// polylines as LWPOLYLINE with their constant width and closed flag.
#include <QString>
#include <string>

#include "drawing.h"

namespace parvel::cad {

// Saves atomically: the file is written beside the target under a temporary
// name and renamed over it only when complete, so a failed save leaves the
// old file as it was. On failure returns false with a message in *error.
bool saveDxf(const Drawing& drawing, const QString& path, QString* error);

// The whole DXF text, for tests and tools that want it in memory.
std::string dxfText(const Drawing& drawing);

}  // namespace parvel::cad
