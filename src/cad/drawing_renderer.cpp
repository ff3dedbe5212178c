#include "drawing_renderer.h"

#include "entity_store.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace parvel::cad {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Above this radius Qt's four-curve circle strays by more than a pixel, and
// far larger shapes would hand the painter coordinates it cannot hold; such
// shapes are sampled here and only their visible part is drawn.
constexpr double kLargeRadius = 2000;
// Largest gap between a sampled curve and the real one, in pixels.
constexpr double kCurveTolerance = 0.2;
// Circles up to this radius (pixels) are stamped straight into the image: a
// view full of small dots would spend most of its time in the painter.
constexpr double kStampRadius = 3;

double clampScale(double s) { return std::clamp(s, kMinViewScale, kMaxViewScale); }

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const QPointF a0 = a;
  a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
  b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
  return true;
}

class Renderer {
 public:
  // Paints the pixels of `region` only (the whole view when it is empty).
  Renderer(const Drawing& drawing, const ViewTransform& view, QImage& image, const RenderStyle& style,
           const QRect& region = {})
      : d_(drawing), v_(view), image_(image), style_(style), w_(view.width), h_(view.height),
        halfW_(view.width / 2.0), halfH_(view.height / 2.0), s_(view.scale),
        region_(region.isEmpty() ? QRect(0, 0, view.width, view.height)
                                 : region.intersected(QRect(0, 0, view.width, view.height))),
        partial_(!region.isEmpty()) {
    // Strokes reach a little past the view so antialiased edges stay whole.
    screenClip_ = QRectF(-4, -4, w_ + 8, h_ + 8);
    // Taken before any painter is opened, so direct writes and the painter's
    // share one buffer.
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
  }

  RenderStats run() {
    const double pad = 2 / s_;
    QRectF visible = v_.visibleRect().adjusted(-pad, -pad, pad, pad);
    if (partial_) {
      if (region_.isEmpty()) return stats_;
      visible = QRectF(v_.toDrawing(QPointF(region_.left(), region_.bottom() + 1)),
                       v_.toDrawing(QPointF(region_.right() + 1, region_.top())))
                    .normalized()
                    .adjusted(-pad, -pad, pad, pad);
    }
    const QRectF extents = d_.extents();
    const std::size_t n = d_.count();
    if (n != 0 && !partial_ && visible.contains(extents)) {
      // Everything shows: a straight walk beats the index.
      for (std::uint32_t id = 0; id < n; ++id)
        if (!d_.isErased(id)) visit(id);
    } else if (n != 0) {
      d_.query(visible, [this](std::uint32_t id) { visit(id); });
    }
    painter_.reset();
    blendCoverage();
    return stats_;
  }

 private:
  double sx(double x) const { return (x - v_.centerX) * s_ + halfW_; }
  double sy(double y) const { return halfH_ - (y - v_.centerY) * s_; }

  void plot(double x, double y, double inkArea) {
    const double px = sx(x), py = sy(y);
    if (!(px >= region_.left() && py >= region_.top() && px < region_.right() + 1 && py < region_.bottom() + 1))
      return;
    // Zoomed in, nothing is this small: the raster is made only when needed.
    if (coverage_.empty()) coverage_.assign(std::size_t(w_) * std::size_t(h_), 0.0f);
    coverage_[std::size_t(py) * std::size_t(w_) + std::size_t(px)] += float(std::min(inkArea, 1.0));
    ++stats_.pixelEntities;
  }

  QPainter& painter() {
    if (!painter_) {
      painter_ = std::make_unique<QPainter>(&image_);
      if (partial_) painter_->setClipRect(region_);
      painter_->setRenderHint(QPainter::Antialiasing, style_.antialiasing);
      painter_->setBrush(Qt::NoBrush);
      setCosmeticPen();
    }
    return *painter_;
  }
  void setCosmeticPen() {
    QPen pen{QColor(style_.ink)};
    pen.setCosmetic(true);
    pen.setWidthF(1);
    painter_->setPen(pen);
    cosmeticPen_ = true;
  }

  void visit(std::uint32_t id) {
    switch (d_.type(id)) {
      case EntityType::Circle: {
        const CircleData c = d_.circle(id);
        const double r = c.radius * s_;
        if (detailLevelFor(2 * r) == DetailLevel::Pixel) {
          plot(c.x, c.y, kPi * r * r);
        } else {
          strokeCircle(c, r);
        }
        return;
      }
      case EntityType::Ellipse: {
        const EllipseData e = d_.ellipse(id);
        const double a = std::hypot(e.majorX, e.majorY) * s_;
        if (detailLevelFor(2 * a) == DetailLevel::Pixel) {
          plot(e.x, e.y, kPi * a * a * std::abs(e.ratio));
        } else {
          strokeEllipse(e.x, e.y, e.majorX, e.majorY, e.ratio, e.start, e.end);
        }
        return;
      }
      case EntityType::Arc: {
        const ArcData a = d_.arc(id);
        if (detailLevelFor(2 * a.radius * s_) == DetailLevel::Pixel) {
          const QRectF b = d_.entityBounds(id);
          plot(b.center().x(), b.center().y(), a.radius * s_ * std::abs(a.endAngle - a.startAngle));
        } else {
          strokeEllipse(a.x, a.y, a.radius, 0, 1, a.startAngle, a.endAngle);
        }
        return;
      }
      case EntityType::Line: {
        const LineData l = d_.line(id);
        const double len = std::hypot(l.x2 - l.x1, l.y2 - l.y1) * s_;
        if (detailLevelFor(len) == DetailLevel::Pixel) {
          plot((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2, len);
        } else {
          strokeLine(l);
        }
        return;
      }
      case EntityType::Polyline: {
        const QRectF b = d_.entityBounds(id);
        const double bw = b.width() * s_, bh = b.height() * s_;
        if (detailLevelFor(std::max(bw, bh)) == DetailLevel::Pixel) {
          plot(b.center().x(), b.center().y(), std::max(0.75 * bw * bh, std::max(bw, bh)));
        } else {
          strokePolyline(d_.polyline(id), std::max(bw, bh));
        }
        return;
      }
    }
  }

  void strokeCircle(const CircleData& c, double r) {
    if (r < kStampRadius) {
      stampRing(sx(c.x), sy(c.y), r);
      return;
    }
    if (r > kLargeRadius) {
      strokeEllipse(c.x, c.y, c.radius, 0, 1, 0, kTwoPi);
      return;
    }
    ++stats_.outlineEntities;
    QPainter& p = painter();
    if (!cosmeticPen_) setCosmeticPen();
    p.drawEllipse(QPointF(sx(c.x), sy(c.y)), r, r);
  }

  // A one-pixel antialiased ring: each pixel takes ink by how near its centre
  // lies to the circle.
  void stampRing(double cx, double cy, double r) {
    ++stats_.outlineEntities;
    const int x0 = std::max(region_.left(), int(std::floor(cx - r - 1)));
    const int x1 = std::min(region_.right(), int(std::floor(cx + r + 1)));
    const int y0 = std::max(region_.top(), int(std::floor(cy - r - 1)));
    const int y1 = std::min(region_.bottom(), int(std::floor(cy + r + 1)));
    for (int y = y0; y <= y1; ++y) {
      auto* line = reinterpret_cast<QRgb*>(bits_ + std::ptrdiff_t(y) * stride_);
      const double dy = y + 0.5 - cy;
      for (int x = x0; x <= x1; ++x) {
        const double dx = x + 0.5 - cx;
        const double ink = 1 - std::abs(std::sqrt(dx * dx + dy * dy) - r);
        if (ink > 0) line[x] = blend(line[x], float(ink));
      }
    }
  }

  QRgb blend(QRgb old, float ink) const {
    const QRgb to = style_.ink;
    return qRgb(int(qRed(old) + (qRed(to) - qRed(old)) * ink + 0.5f),
                int(qGreen(old) + (qGreen(to) - qGreen(old)) * ink + 0.5f),
                int(qBlue(old) + (qBlue(to) - qBlue(old)) * ink + 0.5f));
  }

  // Elliptical arc from parameter t0 to t1 (CCW), points c + cos t * A + sin t * B
  // with B the major axis A turned a quarter and scaled by the ratio. Sampled
  // finely enough for the tolerance; only the runs inside the view are drawn.
  void strokeEllipse(double cx, double cy, double ax, double ay, double ratio, double t0, double t1) {
    ++stats_.outlineEntities;
    double sweep = t1 - t0;
    if (!(sweep > 0)) sweep += kTwoPi;
    sweep = std::min(sweep, kTwoPi);
    const double major = std::hypot(ax, ay) * s_;
    const double step = 2 * std::acos(std::max(-1.0, 1 - kCurveTolerance / std::max(major, 1e-9)));
    const int segments = int(std::clamp(std::ceil(sweep / std::max(step, 1e-12)), 8.0, 200000.0));
    const double bx = -ay * ratio, by = ax * ratio;
    auto pointAt = [&](double t) {
      const double c = std::cos(t), s = std::sin(t);
      return QPointF(sx(cx + c * ax + s * bx), sy(cy + c * ay + s * by));
    };
    QPainter& p = painter();
    if (!cosmeticPen_) setCosmeticPen();
    QPolygonF run;
    QPointF prev = pointAt(t0);
    for (int i = 1; i <= segments; ++i) {
      const QPointF next = pointAt(t0 + sweep * i / segments);
      QPointF a = prev, b = next;
      if (clipSegment(a, b, screenClip_)) {
        if (run.isEmpty() || run.last() != a) {
          flushRun(p, run);
          run << a;
        }
        run << b;
      }
      prev = next;
    }
    flushRun(p, run);
  }

  static void flushRun(QPainter& p, QPolygonF& run) {
    if (run.size() >= 2) p.drawPolyline(run);
    run.clear();
  }

  void strokeLine(const LineData& l) {
    ++stats_.outlineEntities;
    QPointF a(sx(l.x1), sy(l.y1)), b(sx(l.x2), sy(l.y2));
    if (!clipSegment(a, b, screenClip_)) return;
    QPainter& p = painter();
    if (!cosmeticPen_) setCosmeticPen();
    p.drawLine(a, b);
  }

  void strokePolyline(PolylineData pl, double sizeInPixels) {
    // Arcs (a filled dot is two half circles) are cut into chords first.
    std::vector<double> flat;
    if (!pl.bulges.empty()) {
      flat = flattenBulges(pl.vertices, pl.bulges, pl.closed, kCurveTolerance / s_);
      pl.vertices = flat;
    }
    ++stats_.outlineEntities;
    const std::size_t count = pl.vertices.size() / 2;
    if (count == 0) return;
    QPainter& p = painter();
    const double width = pl.constantWidth * s_;
    if (width > 1) {
      // A constant width is a filled band: a wide pen with square corners.
      QPen pen{QColor(style_.ink)};
      pen.setWidthF(width);
      pen.setCapStyle(Qt::FlatCap);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      cosmeticPen_ = false;
    } else if (!cosmeticPen_) {
      setCosmeticPen();
    }
    QPolygonF poly;
    poly.reserve(qsizetype(count) + 1);
    for (std::size_t i = 0; i < count; ++i) poly << QPointF(sx(pl.vertices[2 * i]), sy(pl.vertices[2 * i + 1]));
    if (count == 1) {
      p.drawPoint(poly.first());
      return;
    }
    if (sizeInPixels < 1e5) {
      if (pl.closed) {
        p.drawPolygon(poly);
      } else {
        p.drawPolyline(poly);
      }
      return;
    }
    // Far larger than the view: draw the visible pieces only, so the painter
    // never sees coordinates it cannot hold.
    if (pl.closed) poly << poly.first();
    const double pad = std::max(width, 1.0);
    const QRectF clip = screenClip_.adjusted(-pad, -pad, pad, pad);
    QPolygonF run;
    for (qsizetype i = 1; i < poly.size(); ++i) {
      QPointF a = poly[i - 1], b = poly[i];
      if (clipSegment(a, b, clip)) {
        if (run.isEmpty() || run.last() != a) {
          flushRun(p, run);
          run << a;
        }
        run << b;
      }
    }
    flushRun(p, run);
  }

  // Lays the coverage raster over the stroked picture: a pixel holding any
  // sub-pixel entity gets at least the minimum ink, more as its coverage grows.
  void blendCoverage() {
    if (coverage_.empty()) return;
    const float minInk = float(std::clamp(style_.minimumInk, 0.0, 1.0));
    for (int y = region_.top(); y <= region_.bottom(); ++y) {
      const float* cov = coverage_.data() + std::size_t(y) * std::size_t(w_);
      auto* line = reinterpret_cast<QRgb*>(bits_ + std::ptrdiff_t(y) * stride_);
      for (int x = region_.left(); x <= region_.right(); ++x) {
        if (cov[x] == 0) continue;
        line[x] = blend(line[x], minInk + (1 - minInk) * std::min(cov[x], 1.0f));
      }
    }
  }

  const Drawing& d_;
  const ViewTransform& v_;
  QImage& image_;
  const RenderStyle& style_;
  const int w_, h_;
  const double halfW_, halfH_, s_;
  const QRect region_;
  const bool partial_;
  QRectF screenClip_;
  uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  std::vector<float> coverage_;
  std::unique_ptr<QPainter> painter_;
  bool cosmeticPen_ = false;
  RenderStats stats_;
};

}  // namespace

QPointF ViewTransform::toScreen(double x, double y) const {
  return {(x - centerX) * scale + width / 2.0, height / 2.0 - (y - centerY) * scale};
}

QPointF ViewTransform::toDrawing(const QPointF& pixel) const {
  return {(pixel.x() - width / 2.0) / scale + centerX, centerY - (pixel.y() - height / 2.0) / scale};
}

QRectF ViewTransform::visibleRect() const {
  const double w = width / scale, h = height / scale;
  return {centerX - w / 2, centerY - h / 2, w, h};
}

ViewTransform zoomedAbout(const ViewTransform& view, const QPointF& pixel, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return view;
  const QPointF anchor = view.toDrawing(pixel);
  ViewTransform v = view;
  v.scale = clampScale(view.scale * factor);
  v.centerX = anchor.x() - (pixel.x() - view.width / 2.0) / v.scale;
  v.centerY = anchor.y() + (pixel.y() - view.height / 2.0) / v.scale;
  return v;
}

ViewTransform panned(const ViewTransform& view, const QPointF& pixelDelta) {
  ViewTransform v = view;
  v.centerX -= pixelDelta.x() / view.scale;
  v.centerY += pixelDelta.y() / view.scale;
  return v;
}

ViewTransform fittedTo(const ViewTransform& view, const QRectF& extents, double margin) {
  ViewTransform v = view;
  const QRectF r = extents.normalized();
  if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) ||
      !std::isfinite(r.height()))
    return view;
  v.centerX = r.center().x();
  v.centerY = r.center().y();
  const double usable = std::clamp(1 - 2 * margin, 0.05, 1.0);
  const double availW = view.width * usable, availH = view.height * usable;
  if (availW <= 0 || availH <= 0) return v;
  double scale = 0;
  if (r.width() > 0 && r.height() > 0) {
    scale = std::min(availW / r.width(), availH / r.height());
  } else if (r.width() > 0) {
    scale = availW / r.width();
  } else if (r.height() > 0) {
    scale = availH / r.height();
  } else {
    return v;  // a single point: keep the zoom
  }
  v.scale = clampScale(scale);
  return v;
}

RenderStats renderDrawing(const Drawing& drawing, const ViewTransform& view, QImage& image,
                          const RenderStyle& style) {
  if (view.width <= 0 || view.height <= 0) {
    image = QImage();
    return {};
  }
  if (image.size() != QSize(view.width, view.height) || image.format() != QImage::Format_RGB32)
    image = QImage(view.width, view.height, QImage::Format_RGB32);
  // The view is in the image's own pixels; a painter would otherwise scale by
  // a ratio left from an earlier use.
  image.setDevicePixelRatio(1);
  image.fill(style.background);
  return Renderer(drawing, view, image, style).run();
}

RenderStats renderDrawingPanned(const Drawing& drawing, const ViewTransform& from, const ViewTransform& to,
                                QImage& image, const RenderStyle& style) {
  // The picture moves by whole pixels only: a fraction would blur it.
  const double fx = (from.centerX - to.centerX) * to.scale, fy = (to.centerY - from.centerY) * to.scale;
  const double dx = std::round(fx), dy = std::round(fy);
  const bool shiftable = image.size() == QSize(to.width, to.height) && image.format() == QImage::Format_RGB32 &&
                         from.scale == to.scale && from.width == to.width && from.height == to.height &&
                         std::abs(fx - dx) < 1e-6 && std::abs(fy - dy) < 1e-6 && std::abs(dx) < to.width &&
                         std::abs(dy) < to.height;
  if (!shiftable) return renderDrawing(drawing, to, image, style);
  const int ix = int(dx), iy = int(dy);
  if (ix == 0 && iy == 0) return {};
  // Rows move in place: copied from the far end first when they overlap.
  image.setDevicePixelRatio(1);
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const int w = to.width, h = to.height;
  const int width = w - std::abs(ix);
  const int fromX = ix > 0 ? 0 : -ix, toX = ix > 0 ? ix : 0;
  auto moveRow = [&](int y) {
    const int src = y - iy;
    std::memmove(bits + std::ptrdiff_t(y) * stride + toX * 4, bits + std::ptrdiff_t(src) * stride + fromX * 4,
                 std::size_t(width) * 4);
  };
  if (iy > 0) {
    for (int y = h - 1; y >= iy; --y) moveRow(y);
  } else {
    for (int y = 0; y < h + iy; ++y) moveRow(y);
  }
  // The strips the move uncovered are painted anew.
  RenderStats stats;
  const QRect rows = iy > 0 ? QRect(0, 0, w, iy) : QRect(0, h + iy, w, -iy);
  const QRect columns = ix > 0 ? QRect(0, 0, ix, h) : QRect(w + ix, 0, -ix, h);
  for (const QRect& strip : {rows, columns}) {
    if (strip.isEmpty()) continue;
    const RenderStats s = renderDrawingRegion(drawing, to, image, strip, style);
    stats.pixelEntities += s.pixelEntities;
    stats.outlineEntities += s.outlineEntities;
  }
  return stats;
}

RenderStats renderDrawingRegion(const Drawing& drawing, const ViewTransform& view, QImage& image,
                                const QRect& region, const RenderStyle& style) {
  if (image.size() != QSize(view.width, view.height) || image.format() != QImage::Format_RGB32)
    return renderDrawing(drawing, view, image, style);
  const QRect r = region.intersected(QRect(0, 0, view.width, view.height));
  if (r.isEmpty()) return {};
  image.setDevicePixelRatio(1);
  {
    QPainter clear(&image);
    clear.fillRect(r, QColor(style.background));
  }
  return Renderer(drawing, view, image, style, r).run();
}

}  // namespace parvel::cad
