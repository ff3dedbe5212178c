#pragma once
// Painting a drawing's model space into an image: the view transform (drawing
// units to pixels, Y up) and the renderer with its level of detail.
// See gui/rendering.md for the level-of-detail rules and the caching around it.
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include "drawing.h"

namespace parvel::cad {

// Maps drawing coordinates (Y up) to pixels of a width x height view (Y down).
// The drawing point (centerX, centerY) sits at the middle of the view.
struct ViewTransform {
  double centerX = 0;
  double centerY = 0;
  double scale = 1;  // pixels per drawing unit
  int width = 0;
  int height = 0;

  QPointF toScreen(double x, double y) const;
  QPointF toDrawing(const QPointF& pixel) const;
  // The part of the drawing the view shows.
  QRectF visibleRect() const;

  friend bool operator==(const ViewTransform&, const ViewTransform&) = default;
};

// Scale is held to this range so the mapping stays finite and invertible.
inline constexpr double kMinViewScale = 1e-9;
inline constexpr double kMaxViewScale = 1e9;

// Zooms by factor (> 1 zooms in) keeping the drawing point under `pixel` fixed.
ViewTransform zoomedAbout(const ViewTransform& view, const QPointF& pixel, double factor);
// Moves the picture by a pixel delta, as a drag does.
ViewTransform panned(const ViewTransform& view, const QPointF& pixelDelta);
// Fits the rectangle into the view, leaving `margin` (a fraction of the view)
// on every side. A degenerate rectangle (a point, a horizontal or vertical
// line) is centred; an empty one leaves the view unchanged.
ViewTransform fittedTo(const ViewTransform& view, const QRectF& extents, double margin = 0.05);

// What the renderer does with one entity of the given on-screen size (the
// larger side of its bounds, in pixels).
enum class DetailLevel { Pixel, Outline };
inline constexpr double kPixelDetailLimit = 1.5;
inline DetailLevel detailLevelFor(double sizeInPixels) {
  return sizeInPixels < kPixelDetailLimit ? DetailLevel::Pixel : DetailLevel::Outline;
}

struct RenderStyle {
  QRgb background = qRgb(255, 255, 255);
  QRgb ink = qRgb(0, 0, 0);
  // The least darkness of a pixel that holds any sub-pixel entity, so a lone
  // tiny dot stays visible; denser pixels darken with their coverage.
  double minimumInk = 0.45;
  bool antialiasing = true;
};

struct RenderStats {
  std::size_t pixelEntities = 0;    // plotted into the coverage raster
  std::size_t outlineEntities = 0;  // stroked
};

// Paints the visible part of the drawing into `image` (resized to the view's
// size when it differs). Only what the view shows is visited.
RenderStats renderDrawing(const Drawing& drawing, const ViewTransform& view, QImage& image,
                          const RenderStyle& style = {});
// The picture of `from` moved to show `to` (the same scale and size, moved
// by whole pixels): only the uncovered strips are painted. Anything else is
// rendered whole.
RenderStats renderDrawingPanned(const Drawing& drawing, const ViewTransform& from, const ViewTransform& to,
                                QImage& image, const RenderStyle& style = {});
// Paints again only the pixels of `region` of an image rendered before for
// the same view (after an edit there), as renderDrawing would paint them.
// An image of another size is rendered whole.
RenderStats renderDrawingRegion(const Drawing& drawing, const ViewTransform& view, QImage& image,
                                const QRect& region, const RenderStyle& style = {});

}  // namespace parvel::cad
