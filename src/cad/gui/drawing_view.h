#pragma once
// The model-space view: shows the active drawing of an application, pans with
// the middle button, zooms about the cursor with the wheel and reports the
// cursor's drawing coordinates and left clicks.
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "cad/drawing_renderer.h"

namespace parvel::cad {

class DrawingView : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingView(QWidget* parent = nullptr);

  void setApplication(Application* app);
  const Drawing* drawing() const;

  const ViewTransform& transform() const { return view_; }
  void setTransform(const ViewTransform& view);
  void zoomExtents();
  // Drops the cached picture; the next paint renders from scratch.
  void regenerate();
  // The drawing changed: repaint soon, once for any number of calls.
  void scheduleRefresh();
  // A new drawing is shown: fit it and repaint.
  void showNewDrawing();

  QPointF toDrawing(const QPointF& pixel) const { return view_.toDrawing(pixel); }
  QPointF toScreen(const QPointF& point) const { return view_.toScreen(point.x(), point.y()); }
  int renderCount() const { return renderCount_; }

 signals:
  void cursorMoved(QPointF drawingPoint);
  void pointClicked(QPointF drawingPoint);
  // The left button went up: `from` is where it went down. A drag of a few
  // pixels or more is an area; otherwise from == to (a click).
  void areaPicked(QPointF from, QPointF to);
  void escapePressed();
  // Printable keys typed while the view has focus, for the command line.
  void textTyped(QString text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void renderIfStale();
  void fitOrDefault();

  Application* app_ = nullptr;
  ViewTransform view_;
  bool fitPending_ = true;

  // The cached picture and what it was rendered from.
  QImage cache_;
  const Drawing* cacheDrawing_ = nullptr;
  std::uint64_t cacheRevision_ = 0;
  ViewTransform cacheView_;
  bool cacheValid_ = false;
  int renderCount_ = 0;
  qint64 lastRenderMs_ = 0;

  QTimer refreshTimer_;
  bool pressed_ = false;   // left button down
  bool dragging_ = false;  // and moved far enough to be an area
  QPointF pressAt_, dragTo_;
  bool panning_ = false;
  QPointF panStart_;
  ViewTransform panOrigin_;
};

}  // namespace parvel::cad
