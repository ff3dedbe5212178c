#pragma once
// The drawing's storage: compact per-type arrays, a spatial index for
// selection and painting, and a revision number for cached views.
// See drawing_storage.md beside this file for the layout and its budget.
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "automation.h"

namespace parvel::cad {

struct CircleData { double x, y, z, radius; };
struct EllipseData { double x, y, z, majorX, majorY, ratio; double start = 0, end = 6.283185307179586; };
struct LineData { double x1, y1, z1, x2, y2, z2; };
struct ArcData { double x, y, z, radius, startAngle, endAngle; };  // angles in radians, CCW
struct PolylineData {
  std::span<const double> vertices;  // x1, y1, x2, y2, ...
  double z = 0;
  double constantWidth = 0;
  bool closed = false;
  // One per vertex (the segment starting there), or empty when all are straight.
  std::span<const double> bulges = {};
};

class Drawing {
 public:
  Drawing();
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  std::uint32_t addCircle(double x, double y, double z, double radius);
  std::uint32_t addEllipse(const EllipseData& e);
  std::uint32_t addPolyline(std::span<const double> vertices, double z, bool closed, double width);
  // With bulges (one per vertex); all zero is the plain polyline.
  std::uint32_t addPolyline(std::span<const double> vertices, std::span<const double> bulges, double z,
                            bool closed, double width);
  std::uint32_t addLine(const LineData& l);
  std::uint32_t addArc(const ArcData& a);
  // A copy of an entity moved by (dx, dy, dz); returns the new id.
  std::uint32_t copyMoved(std::uint32_t id, double dx, double dy, double dz);
  // A copy mirrored about the line through (x1, y1) and (x2, y2).
  std::uint32_t copyMirrored(std::uint32_t id, double x1, double y1, double x2, double y2);
  void setClosed(std::uint32_t id, bool closed);
  void setConstantWidth(std::uint32_t id, double width);
  void clear();
  void reserve(std::size_t entities);

  // Editing in place: the entity keeps its id (its place in drawing order)
  // and its z, and takes the new shape. Records are never overwritten, so
  // every edit can be undone by pointing the id back at its old record.
  void replaceWithCircle(std::uint32_t id, double x, double y, double radius);
  void replaceWithEllipse(std::uint32_t id, const EllipseData& e);
  void replaceWithPolyline(std::uint32_t id, std::span<const double> vertices, std::span<const double> bulges,
                           bool closed, double width);
  void erase(std::uint32_t id);
  // Erased entities keep their id but are skipped by queries, selections,
  // extents, painting and files.
  bool isErased(std::uint32_t id) const;
  std::size_t liveCount() const;

  // Undo history: the edits between beginStep and endStep are one step.
  // Adding entities is not part of it.
  void beginStep(const QString& name);
  void endStep();
  bool canUndo() const;
  bool canRedo() const;
  // Undoes or redoes the last step; returns its name (empty when none).
  QString undo();
  QString redo();

  // Ids run 0 .. count()-1 in drawing order.
  std::size_t count() const;
  EntityType type(std::uint32_t id) const;
  CircleData circle(std::uint32_t id) const;
  EllipseData ellipse(std::uint32_t id) const;
  LineData line(std::uint32_t id) const;
  ArcData arc(std::uint32_t id) const;
  PolylineData polyline(std::uint32_t id) const;

  // Axis-aligned bounds of one entity's outline (polyline width included),
  // and of the whole drawing (empty QRectF when there is nothing).
  QRectF entityBounds(std::uint32_t id) const;
  QRectF extents() const;

  // Ids of entities whose bounds meet the rectangle, in drawing order.
  void query(const QRectF& rect, const std::function<void(std::uint32_t)>& visit) const;
  // Crossing-polygon selection on the real outlines, in drawing order.
  std::vector<std::uint32_t> selectCrossingPolygon(std::span<const double> polygon) const;

  // Bumped by every change; views cache against it.
  std::uint64_t revision() const;
  // The area (old and new outlines) that changed since `revision`, so a view
  // can paint that part again: empty when nothing changed, nullopt when it is
  // not known (changes before the record was last restarted, or a clear).
  std::optional<QRectF> changedAreaSince(std::uint64_t revision) const;
  // Starts the record afresh at the current revision (a view that has just
  // painted everything calls it).
  void restartChangedArea() const;
  // Bytes held by the storage and its index.
  std::size_t memoryUsage() const;

  // The document that owns this drawing (for Entity::Update to reach the window).
  Document* document() const;
  void setDocument(Document* doc);

 private:
  struct Impl;
  Impl* d;
};

}  // namespace parvel::cad
