#include "drawing_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace parvel::cad {

namespace {
// A new, empty drawing shows this many drawing units (mm) across the window
// from the origin: a light-guide plate fills the view, as a CAD program
// starts at its drawing limits.
constexpr double kNewDrawingWidth = 100;
// One wheel notch zooms by this factor.
constexpr double kWheelZoom = 1.25;
// A left-button move this far (in pixels) is a drag, not a click.
constexpr double kDragPixels = 4;
}  // namespace

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 150);
  refreshTimer_.setSingleShot(true);
  connect(&refreshTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void DrawingView::setApplication(Application* app) {
  app_ = app;
  showNewDrawing();
}

const Drawing* DrawingView::drawing() const {
  if (!app_) return nullptr;
  Document* doc = app_->ActiveDocument();
  return doc ? &doc->drawing() : nullptr;
}

void DrawingView::setTransform(const ViewTransform& view) {
  view_ = view;
  view_.width = width();
  view_.height = height();
  fitPending_ = false;
  update();
}

void DrawingView::fitOrDefault() {
  const Drawing* d = drawing();
  view_.width = width();
  view_.height = height();
  if (d && d->count()) {
    view_ = fittedTo(view_, d->extents());
    return;
  }
  const double aspect = view_.width > 0 && view_.height > 0 ? double(view_.height) / view_.width : 0.75;
  view_ = fittedTo(view_, QRectF(0, 0, kNewDrawingWidth, kNewDrawingWidth * aspect));
}

void DrawingView::zoomExtents() {
  // Stays fitted through resizes until the designer pans or zooms, so a
  // window that is still getting its size shows the whole drawing.
  fitPending_ = true;
  fitOrDefault();
  update();
}

void DrawingView::regenerate() {
  cacheValid_ = false;
  cache_ = QImage();
  update();
}

void DrawingView::scheduleRefresh() {
  if (refreshTimer_.isActive()) return;
  // Repaints at most about twice per render time, so a growing drawing never
  // keeps the window busy painting.
  refreshTimer_.start(int(std::clamp<qint64>(2 * lastRenderMs_, 30, 500)));
}

void DrawingView::showNewDrawing() {
  cacheValid_ = false;
  zoomExtents();
}

void DrawingView::renderIfStale() {
  const Drawing* d = drawing();
  view_.width = width();
  view_.height = height();
  const std::uint64_t revision = d ? d->revision() : 0;
  const bool sameContent = cacheValid_ && cacheDrawing_ == d && cacheRevision_ == revision;
  if (sameContent && cacheView_ == view_) return;
  QElapsedTimer timer;
  timer.start();
  // Rendered in device pixels, so a high-density screen gets sharp outlines.
  const double dpr = devicePixelRatioF();
  ViewTransform device = view_;
  device.scale *= dpr;
  device.width = std::max(1, int(std::lround(width() * dpr)));
  device.height = std::max(1, int(std::lround(height() * dpr)));
  if (d) {
    // After a local edit only its area is painted again, on the same picture.
    QRect region;
    bool partial = false;
    if (cacheValid_ && cacheDrawing_ == d && cacheView_ == view_ && cache_.size() == QSize(device.width, device.height)) {
      if (const std::optional<QRectF> area = d->changedAreaSince(cacheRevision_)) {
        const QPointF a = device.toScreen(area->left(), area->top()), b = device.toScreen(area->right(), area->bottom());
        const QRectF pixels = QRectF(a, b).normalized().adjusted(-3, -3, 3, 3);
        if (pixels.width() * pixels.height() < 0.25 * device.width * device.height) {
          partial = true;
          region = pixels.toAlignedRect();
        }
      }
    }
    // After a pan only the strips it uncovered are painted.
    ViewTransform before = cacheView_;
    before.scale *= dpr;
    before.width = device.width;
    before.height = device.height;
    const bool moved = sameContent && cacheDrawing_ == d && cacheView_.scale == view_.scale &&
                       cache_.size() == QSize(device.width, device.height);
    if (partial) renderDrawingRegion(*d, device, cache_, region);
    else if (moved) renderDrawingPanned(*d, before, device, cache_);
    else renderDrawing(*d, device, cache_);
    d->restartChangedArea();
  } else {
    cache_ = QImage(device.width, device.height, QImage::Format_RGB32);
    cache_.fill(RenderStyle{}.background);
  }
  cache_.setDevicePixelRatio(dpr);
  lastRenderMs_ = timer.elapsed();
  cacheDrawing_ = d;
  cacheRevision_ = revision;
  cacheView_ = view_;
  cacheValid_ = true;
  ++renderCount_;
}

void DrawingView::paintEvent(QPaintEvent*) {
  renderIfStale();
  QPainter p(this);
  const QPointF offset((cacheView_.centerX - view_.centerX) * view_.scale,
                       (view_.centerY - cacheView_.centerY) * view_.scale);
  if (!offset.isNull()) p.fillRect(rect(), QColor(RenderStyle{}.background));
  p.drawImage(offset, cache_);
  if (dragging_) {
    // Left to right: a window (solid); right to left: crossing (dashed).
    const bool window = dragTo_.x() >= pressAt_.x();
    p.setPen(QPen(window ? QColor(0, 90, 200) : QColor(0, 150, 60), 1, window ? Qt::SolidLine : Qt::DashLine));
    p.setBrush(window ? QColor(0, 90, 200, 40) : QColor(0, 150, 60, 40));
    p.drawRect(QRectF(pressAt_, dragTo_).normalized());
  }
}

void DrawingView::resizeEvent(QResizeEvent*) {
  view_.width = width();
  view_.height = height();
  if (fitPending_) fitOrDefault();
  update();
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    panning_ = true;
    fitPending_ = false;
    panStart_ = event->position();
    panOrigin_ = view_;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    pressed_ = true;
    dragging_ = false;
    pressAt_ = dragTo_ = event->position();
    emit pointClicked(view_.toDrawing(event->position()));
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
  if (panning_) {
    view_ = panned(panOrigin_, event->position() - panStart_);
    update();
  }
  if (pressed_ && (event->buttons() & Qt::LeftButton)) {
    dragTo_ = event->position();
    if ((dragTo_ - pressAt_).manhattanLength() >= kDragPixels) dragging_ = true;
    if (dragging_) update();
  }
  emit cursorMoved(view_.toDrawing(event->position()));
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && pressed_) {
    pressed_ = false;
    const QPointF from = view_.toDrawing(pressAt_);
    const QPointF to = dragging_ ? view_.toDrawing(event->position()) : from;
    if (dragging_) update();
    dragging_ = false;
    emit areaPicked(from, to);
    event->accept();
    return;
  }
  if (event->button() == Qt::MiddleButton && panning_) {
    panning_ = false;
    setCursor(Qt::CrossCursor);
    update();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void DrawingView::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  fitPending_ = false;
  view_.width = width();
  view_.height = height();
  view_ = zoomedAbout(view_, event->position(), std::pow(kWheelZoom, notches));
  if (panning_) {
    // Keep dragging from where the picture is now.
    panStart_ = event->position();
    panOrigin_ = view_;
  }
  emit cursorMoved(view_.toDrawing(event->position()));
  update();
  event->accept();
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    emit escapePressed();
    event->accept();
    return;
  }
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).isPrint()) {
    emit textTyped(text);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace parvel::cad
