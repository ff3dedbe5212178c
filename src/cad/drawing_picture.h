#pragma once
// A picture of a drawing written to a PNG file, as the drawing window would
// show it: the whole drawing, or a window of it.
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

#include "drawing.h"

namespace parvel::cad {

// False with the reason in *error when the file cannot be written.
bool saveDrawingPicture(const Drawing& drawing, const QString& path, const QSize& size,
                        const std::optional<QRectF>& window, QString* error);

}  // namespace parvel::cad
