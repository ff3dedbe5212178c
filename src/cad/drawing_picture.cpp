/*
 * Renders a drawing into a new RGB32 image of the given size, fitted to the window or to the
 * extents, and writes it as PNG.
 */
#include "drawing_picture.h"

#include <QImage>
#include <QImageWriter>

#include "drawing_renderer.h"

namespace parvel::cad {

bool saveDrawingPicture(const Drawing& drawing, const QString& path, const QSize& size,
                        const std::optional<QRectF>& window, QString* error) {
  ViewTransform view;
  view.width = size.width();
  view.height = size.height();
  // An explicit window fills the picture edge to edge; the whole drawing keeps a 5% margin on each
  // side.
  view = fittedTo(view, window ? window->normalized() : drawing.extents(), window ? 0.0 : 0.05);
  QImage image(size, QImage::Format_RGB32);
  renderDrawing(drawing, view, image);
  QImageWriter writer(path, "png");
  if (!writer.write(image)) {
    if (error) *error = writer.errorString();
    return false;
  }
  return true;
}

}  // namespace parvel::cad
