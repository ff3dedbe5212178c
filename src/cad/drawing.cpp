/*
 * Keeps the drawing's entities as per-kind record arrays in an EntityStore, each id mapped through
 * one entry word that holds the kind, the record's index and an erased mark. Every add pushes a
 * record and goes through Impl::append. The replaceWith calls set replaceAt first, so the new
 * record takes over an existing id through Impl::edit, which logs the old and new entries in the
 * open undo step. Undo and redo only point ids back and forth through setEntry, which keeps the
 * extents, the changed-area box, the spatial index and the revision in step. Extents grow eagerly
 * and are recomputed lazily once a shrink is possible.
 */
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "crossing.h"
#include "entity_store.h"
#include "spatial_index.h"

namespace parvel::cad {

struct Drawing::Impl {
  EntityStore store;
  SpatialIndex index;
  std::uint64_t revision = 0;
  Document* document = nullptr;
  Box extents = Box::empty();
  bool extentsStale = false;  // an outline shrank; recompute on the next read
  // Number of ids whose entry carries the erased mark; liveCount subtracts it from count().
  std::size_t erased = 0;

  // What changed since changedBase, for views that paint only that.
  Box changed = Box::empty();
  // Revision at which `changed` was last restarted; changedAreaSince can answer only for revisions
  // at or after it.
  std::uint64_t changedBase = 0;
  // Set by clear, because the outlines that vanished are no longer there to report.
  bool changedUnknown = false;
  // Empty boxes are skipped so an entity with no outline does not widen the area.
  void noteChanged(const Box& b) {
    if (!b.isEmpty()) changed.add(b);
  }

  // While set, the next record added takes this id's place instead of a new id.
  std::optional<std::uint32_t> replaceAt;

  // before and after are whole entries (kind, index and erased mark), so undoing a change only
  // points the id back.
  struct Change { std::uint32_t id, before, after; };
  struct Step {
    QString name;
    std::vector<Change> changes;
  };
  std::vector<Step> undoSteps, redoSteps;
  // Present only between beginStep and endStep; edits made outside it are not recorded anywhere.
  std::optional<Step> openStep;

  // Points an id at another record (or marks it erased), keeping the index,
  // the extents and the counts in step.
  void setEntry(std::uint32_t id, std::uint32_t entry) {
    const std::uint32_t before = store.entries[id];
    // An unchanged entry returns before the revision is bumped.
    if (before == entry) return;
    const Box old = store.bounds(id);
    // If the old outline reached or passed any edge of the extents, losing it might shrink them,
    // so they are marked for a full rescan.
    if (!old.isEmpty() && !extentsStale &&
        (old.x0 <= extents.x0 || old.y0 <= extents.y0 || old.x1 >= extents.x1 || old.y1 >= extents.y1))
      extentsStale = true;  // it may have held the extents out
    store.entries[id] = entry;
    // Counts only flips of the erased mark; adding size_t(-1) wraps around to subtract one.
    if (isErasedEntry(before) != isErasedEntry(entry)) erased += isErasedEntry(entry) ? 1 : std::size_t(-1);
    const Box now = store.bounds(id);
    // While the extents are current they only grow; once stale, extents() rebuilds them from every
    // entity.
    if (!extentsStale) extents.add(now);
    // Both the old and the new outline go into the changed area, so a view repaints where the
    // entity was and where it is.
    noteChanged(old);
    noteChanged(now);
    index.entityChanged(id);
    ++revision;
  }

  void edit(std::uint32_t id, std::uint32_t entry) {
    const std::uint32_t before = store.entries[id];
    setEntry(id, entry);
    if (openStep) openStep->changes.push_back({id, before, entry});
    // A new edit starts a new branch of history, so nothing can be redone after it.
    redoSteps.clear();
  }

  std::uint32_t append(Kind kind, std::uint32_t record, double z) {
    // Replacement path: the record was already pushed onto its array; the id is pointed at it and
    // z is left as it was, so the `z` argument is ignored here.
    if (replaceAt) {
      const std::uint32_t id = *replaceAt;
      replaceAt.reset();
      edit(id, makeEntry(kind, record));
      return id;
    }
    // The new id is the entity count before the entry is pushed; z is stored first so bounds can
    // be read at once.
    const std::uint32_t id = std::uint32_t(store.count());
    store.z.set(id, z);
    store.entries.push_back(makeEntry(kind, record));
    const Box b = store.bounds(id);
    extents.add(b);
    noteChanged(b);
    ++revision;
    // Added by an editing command: undone by erasing it again.
    if (openStep) openStep->changes.push_back({id, makeEntry(kind, record) | kErased, makeEntry(kind, record)});
    return id;
  }

  // A segment that is closed moves to the general polyline records; its old
  // slot stays unused (only a two-sided polygon does this).
  void closeSegment(std::uint32_t id) {
    // Copies both endpoints into the vertex pool and writes the entry directly rather than through
    // edit, so no undo change is recorded.
    const std::uint32_t s = entryIndex(store.entries[id]);
    const SegmentRec seg = store.segments[s];
    const auto [block, offset] = store.vertices.append(seg.v);
    const std::uint32_t i = std::uint32_t(store.polylines.size());
    store.polylines.push_back({block, offset, 2, 1u, store.widthOfSegment(s)});
    store.entries[id] = makeEntry(Kind::Polyline, i);
  }
};

namespace {
// Reflection about the line through two points. Axis-parallel lines use the
// exact forms (x = a maps x to 2a - x) so mirrored dots land on the very
// coordinates a designer computes by hand.
struct Reflection {
  // Anchor point, direction, squared direction length, and the case chosen once from the
  // direction.
  double ax, ay, dx, dy, len2;
  enum Kind { Vertical, Horizontal, General } kind;

  Reflection(double x1, double y1, double x2, double y2)
      : ax(x1), ay(y1), dx(x2 - x1), dy(y2 - y1), len2(dx * dx + dy * dy),
        kind(dx == 0 ? Vertical : dy == 0 ? Horizontal : General) {}

  void point(double& x, double& y) const {
    switch (kind) {
      // x = 2a − x: for the axis x = 3, a point at x = 5 lands at x = 1.
      case Vertical: x = (ax + ax) - x; return;
      case Horizontal: y = (ay + ay) - y; return;
      case General: {
        // t projects the point onto the line, f is the foot, and the image is 2f − p; for the line
        // through (0,0) and (1,1), the point (1,0) gives t = 0.5, foot (0.5,0.5), image (0,1).
        const double t = ((x - ax) * dx + (y - ay) * dy) / len2;
        const double fx = ax + t * dx, fy = ay + t * dy;
        x = (fx + fx) - x;
        y = (fy + fy) - y;
        return;
      }
    }
  }
  void vector(double& vx, double& vy) const {
    switch (kind) {
      case Vertical: vx = -vx; return;
      case Horizontal: vy = -vy; return;
      case General: {
        // Directions have no anchor: the image is twice their projection on the line minus the
        // vector itself.
        const double t = (vx * dx + vy * dy) / len2;
        vx = 2 * t * dx - vx;
        vy = 2 * t * dy - vy;
        return;
      }
    }
  }
  // A direction angle's image.
  double angle(double a) const {
    switch (kind) {
      case Vertical: return M_PI - a;
      case Horizontal: return -a;
      // For a line at angle θ, a direction at angle a maps to 2θ − a.
      case General: return 2 * std::atan2(dy, dx) - a;
    }
    // Reached only if kind holds none of the three values.
    return a;
  }
};

// Exact comparisons: only a start of exactly 0 and an end of exactly kFullTurn count as a whole
// ellipse.
bool isFullTurn(double start, double end) { return start == 0 && end == kFullTurn; }
}  // namespace

// Impl is owned through a raw pointer; copying is deleted in the header, so it is deleted exactly
// once.
Drawing::Drawing() : d(new Impl) {}
Drawing::~Drawing() { delete d; }

std::uint32_t Drawing::addCircle(double x, double y, double z, double radius) {
  // The record's index is the array size before the push.
  const std::uint32_t i = std::uint32_t(d->store.circles.size());
  d->store.circles.push_back({x, y, radius});
  return d->append(Kind::Circle, i, z);
}

std::uint32_t Drawing::addEllipse(const EllipseData& e) {
  // An ellipse dot: whole, its major axis along X or Y, its half length a
  // float. (A zero of either sign is the same number; it is read back as +0.)
  if (isFullTurn(e.start, e.end) && (e.majorX == 0 || e.majorY == 0)) {
    // A major axis of zero in both components also takes the along-X branch.
    const bool alongX = e.majorY == 0;
    const double major = alongX ? e.majorX : e.majorY;
    // The half length is stored as a float, so only values that survive that conversion use the
    // compact record; others fall through to the general one.
    if (isFloatExact(major)) {
      const std::uint32_t i = std::uint32_t(d->store.axisEllipses.size());
      d->store.axisEllipses.push_back({e.x, e.y, e.ratio});
      d->store.axisEllipseMajor.push_back(float(major));
      return d->append(alongX ? Kind::EllipseAlongX : Kind::EllipseAlongY, i, e.z);
    }
  }
  const std::uint32_t i = std::uint32_t(d->store.ellipses.size());
  d->store.ellipses.push_back({e.x, e.y, e.majorX, e.majorY, e.ratio});
  // Start and end go into the sparse stores only for partial ellipses; reads default to 0 and
  // kFullTurn.
  if (!isFullTurn(e.start, e.end)) {
    d->store.ellipseStart.set(i, e.start);
    d->store.ellipseEnd.set(i, e.end, kFullTurn);
  }
  return d->append(Kind::Ellipse, i, e.z);
}

std::uint32_t Drawing::addPolyline(std::span<const double> vertices, std::span<const double> bulges, double z,
                                   bool closed, double width) {
  // Rounds down to whole vertices; a trailing odd value is dropped.
  const std::size_t n = vertices.size() & ~std::size_t(1);
  // Bulges count only with at least one per vertex and at least one non-zero value; for example, 6
  // doubles make 3 vertices and need 3 bulges. Empty bulges take the plain overload.
  if (bulges.size() < n / 2 || std::all_of(bulges.begin(), bulges.end(), [](double b) { return b == 0; }))
    return addPolyline(vertices, z, closed, width);
  // Vertices and bulges side by side in the pool, so both stay one span.
  thread_local std::vector<double> packed;
  packed.assign(vertices.begin(), vertices.begin() + std::ptrdiff_t(n));
  packed.insert(packed.end(), bulges.begin(), bulges.begin() + std::ptrdiff_t(n / 2));
  const auto [block, offset] = d->store.vertices.append(packed);
  const std::uint32_t i = std::uint32_t(d->store.polylines.size());
  d->store.polylines.push_back(
      {block, offset, std::uint32_t(n / 2), (closed ? kPolylineClosed : 0u) | kPolylineBulges, width});
  return d->append(Kind::Polyline, i, z);
}

std::uint32_t Drawing::addPolyline(std::span<const double> vertices, double z, bool closed, double width) {
  const std::size_t n = vertices.size() & ~std::size_t(1);
  // An open two-vertex polyline is stored as a compact segment; its width is set after a zero
  // placeholder is pushed.
  if (n == 4 && !closed) {  // a bar dot, or a plain segment
    const std::uint32_t i = std::uint32_t(d->store.segments.size());
    d->store.segments.push_back({{vertices[0], vertices[1], vertices[2], vertices[3]}});
    d->store.segmentWidth.push_back(0);
    d->store.setWidthOfSegment(i, width);
    return d->append(Kind::Segment, i, z);
  }
  const auto [block, offset] = d->store.vertices.append(vertices.first(n));
  const std::uint32_t i = std::uint32_t(d->store.polylines.size());
  d->store.polylines.push_back({block, offset, std::uint32_t(n / 2), closed ? 1u : 0u, width});
  return d->append(Kind::Polyline, i, z);
}

std::uint32_t Drawing::addLine(const LineData& l) {
  const std::uint32_t i = std::uint32_t(d->store.lines.size());
  d->store.lines.push_back({l.x1, l.y1, l.z1, l.x2, l.y2, l.z2});
  // Lines carry a z per endpoint in their record, so the entry's z is 0.
  return d->append(Kind::Line, i, 0);
}

std::uint32_t Drawing::addArc(const ArcData& a) {
  const std::uint32_t i = std::uint32_t(d->store.arcs.size());
  d->store.arcs.push_back({a.x, a.y, a.radius, a.startAngle, a.endAngle});
  return d->append(Kind::Arc, i, a.z);
}

// Rebuilds the entity through the public getters and adders, so the copy gets the next id (or the
// replaceAt id, if one is pending).
std::uint32_t Drawing::copyMoved(std::uint32_t id, double dx, double dy, double dz) {
  switch (type(id)) {
    case EntityType::Circle: {
      const CircleData c = circle(id);
      return addCircle(c.x + dx, c.y + dy, c.z + dz, c.radius);
    }
    case EntityType::Ellipse: {
      EllipseData e = ellipse(id);
      e.x += dx;
      e.y += dy;
      e.z += dz;
      return addEllipse(e);
    }
    case EntityType::Polyline: {
      const PolylineData p = polyline(id);
      std::vector<double> v(p.vertices.begin(), p.vertices.end());
      for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
        v[k] += dx;
        v[k + 1] += dy;
      }
      return addPolyline(v, p.bulges, p.z + dz, p.closed, p.constantWidth);
    }
    case EntityType::Line: {
      LineData l = line(id);
      l.x1 += dx;
      l.y1 += dy;
      l.z1 += dz;
      l.x2 += dx;
      l.y2 += dy;
      l.z2 += dz;
      return addLine(l);
    }
    case EntityType::Arc: {
      ArcData a = arc(id);
      a.x += dx;
      a.y += dy;
      a.z += dz;
      return addArc(a);
    }
  }
  // A type the switch does not handle adds nothing and returns count(), the id the next add would
  // get.
  return std::uint32_t(count());
}

std::uint32_t Drawing::copyMirrored(std::uint32_t id, double x1, double y1, double x2, double y2) {
  // Two equal points give no axis: the copy is left where the original is.
  if (x1 == x2 && y1 == y2) return copyMoved(id, 0, 0, 0);
  const Reflection m(x1, y1, x2, y2);
  switch (type(id)) {
    case EntityType::Circle: {
      CircleData c = circle(id);
      m.point(c.x, c.y);
      return addCircle(c.x, c.y, c.z, c.radius);
    }
    case EntityType::Ellipse: {
      EllipseData e = ellipse(id);
      m.point(e.x, e.y);
      // The major axis is a direction, so it is reflected without the anchor; the ratio stays the
      // same.
      m.vector(e.majorX, e.majorY);
      // Reflection reverses the sense of travel: parameter t becomes -t.
      if (!isFullTurn(e.start, e.end)) {
        const double s = e.start, t = e.end;
        // For example, start 0.5 and end 1.0 become start normalizedAngle(−1.0) and end
        // normalizedAngle(−0.5).
        e.start = normalizedAngle(-t);
        e.end = normalizedAngle(-s);
      }
      return addEllipse(e);
    }
    case EntityType::Polyline: {
      const PolylineData p = polyline(id);
      std::vector<double> v(p.vertices.begin(), p.vertices.end());
      for (std::size_t k = 0; k + 1 < v.size(); k += 2) m.point(v[k], v[k + 1]);
      // A reflection turns every arc the other way.
      std::vector<double> b(p.bulges.begin(), p.bulges.end());
      // Negating each bulge turns every arc segment the other way.
      for (double& x : b) x = -x;
      return addPolyline(v, b, p.z, p.closed, p.constantWidth);
    }
    case EntityType::Line: {
      LineData l = line(id);
      m.point(l.x1, l.y1);
      m.point(l.x2, l.y2);
      return addLine(l);
    }
    case EntityType::Arc: {
      ArcData a = arc(id);
      m.point(a.x, a.y);
      const double s = a.startAngle, t = a.endAngle;
      // Start and end swap because counter-clockwise travel reverses; about a vertical axis, the
      // arc 0..π/2 becomes π/2..π.
      a.startAngle = normalizedAngle(m.angle(t));
      a.endAngle = normalizedAngle(m.angle(s));
      return addArc(a);
    }
  }
  return std::uint32_t(count());
}

void Drawing::setClosed(std::uint32_t id, bool closed) {
  // Changes the record in place without logging an undo change; opening a segment is a no-op apart
  // from the revision bump.
  if (id >= count()) return;
  const std::uint32_t e = d->store.entries[id];
  const std::uint32_t i = entryIndex(e);
  switch (entryKind(e)) {
    case Kind::Segment:
      if (closed) d->closeSegment(id);
      break;
    case Kind::Polyline: {
      PolylineRec& p = d->store.polylines[i];
      p.flags = closed ? (p.flags | 1u) : (p.flags & ~1u);
      break;
    }
    default: return;
  }
  d->noteChanged(d->store.bounds(id));
  ++d->revision;
}

void Drawing::setConstantWidth(std::uint32_t id, double width) {
  if (id >= count()) return;
  const std::uint32_t e = d->store.entries[id];
  const std::uint32_t i = entryIndex(e);
  switch (entryKind(e)) {
    case Kind::Segment:
      // A narrower width may shrink the outline, so the extents are rescanned later; a wider one
      // is added at once below.
      if (width < d->store.widthOfSegment(i)) d->extentsStale = true;
      d->store.setWidthOfSegment(i, width);
      break;
    case Kind::Polyline: {
      PolylineRec& p = d->store.polylines[i];
      if (width < p.width) d->extentsStale = true;
      p.width = width;
      break;
    }
    default: return;
  }
  d->extents.add(d->store.bounds(id));
  d->noteChanged(d->store.bounds(id));
  d->index.entityChanged(id);
  ++d->revision;
}

void Drawing::replaceWithCircle(std::uint32_t id, double x, double y, double radius) {
  if (id >= count()) return;
  // The pending replaceAt makes the add below reuse this id through edit; an out-of-range id
  // leaves nothing pending.
  d->replaceAt = id;
  addCircle(x, y, 0, radius);
}

void Drawing::replaceWithEllipse(std::uint32_t id, const EllipseData& e) {
  if (id >= count()) return;
  d->replaceAt = id;
  addEllipse(e);
}

void Drawing::replaceWithPolyline(std::uint32_t id, std::span<const double> vertices,
                                  std::span<const double> bulges, bool closed, double width) {
  if (id >= count()) return;
  d->replaceAt = id;
  // All-zero bulges take the plain overload, so a two-vertex open result becomes a segment record.
  addPolyline(vertices, bulges, 0, closed, width);
}

void Drawing::erase(std::uint32_t id) {
  if (id >= count()) return;
  // Goes through edit, so it is undoable; erasing an already erased id leaves the store alone, but
  // edit still logs the change.
  d->edit(id, d->store.entries[id] | kErased);
}

// Does no bounds check: id must be below count().
bool Drawing::isErased(std::uint32_t id) const { return isErasedEntry(d->store.entries[id]); }

std::size_t Drawing::liveCount() const { return count() - d->erased; }

// Replaces any open step, dropping its changes; call endStep first.
void Drawing::beginStep(const QString& name) { d->openStep = Impl::Step{name, {}}; }

void Drawing::endStep() {
  if (!d->openStep) return;
  // Steps with no changes are not kept.
  if (!d->openStep->changes.empty()) d->undoSteps.push_back(std::move(*d->openStep));
  d->openStep.reset();
}

bool Drawing::canUndo() const { return !d->undoSteps.empty(); }
bool Drawing::canRedo() const { return !d->redoSteps.empty(); }

QString Drawing::undo() {
  if (d->undoSteps.empty()) return {};
  Impl::Step step = std::move(d->undoSteps.back());
  d->undoSteps.pop_back();
  // Applied in reverse, so an id changed twice in one step (A→B, then B→C) ends at A; setEntry is
  // used so nothing is logged again.
  for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) d->setEntry(it->id, it->before);
  QString name = step.name;
  d->redoSteps.push_back(std::move(step));
  return name;
}

QString Drawing::redo() {
  if (d->redoSteps.empty()) return {};
  Impl::Step step = std::move(d->redoSteps.back());
  d->redoSteps.pop_back();
  // Applied in forward order, ending each id at its last "after" entry.
  for (const Impl::Change& c : step.changes) d->setEntry(c.id, c.after);
  QString name = step.name;
  d->undoSteps.push_back(std::move(step));
  return name;
}

void Drawing::clear() {
  d->undoSteps.clear();
  d->redoSteps.clear();
  d->openStep.reset();
  d->erased = 0;
  // Everything vanishes, so views are told the changed area is unknown and repaint everything.
  d->changedUnknown = true;
  d->store.clear();
  d->index.clear();
  d->extents = Box::empty();
  d->extentsStale = false;
  ++d->revision;
}

// Reserves only the entry array, not the per-kind record arrays.
void Drawing::reserve(std::size_t entities) { d->store.entries.reserve(entities); }

std::size_t Drawing::count() const { return d->store.count(); }

EntityType Drawing::type(std::uint32_t id) const { return publicType(entryKind(d->store.entries[id])); }

CircleData Drawing::circle(std::uint32_t id) const {
  const std::uint32_t e = d->store.entries[id];
  // Any other kind yields all zeros rather than failing.
  if (entryKind(e) != Kind::Circle) return {0, 0, 0, 0};
  const CircleRec& c = d->store.circles[entryIndex(e)];
  return {c.x, c.y, d->store.z.get(id), c.radius};
}

EllipseData Drawing::ellipse(std::uint32_t id) const {
  const std::uint32_t e = d->store.entries[id];
  const std::uint32_t i = entryIndex(e);
  switch (entryKind(e)) {
    case Kind::Ellipse: {
      const EllipseRec& r = d->store.ellipses[i];
      return {r.x, r.y, d->store.z.get(id), r.majorX, r.majorY, r.ratio,
              d->store.ellipseStart.get(i, 0), d->store.ellipseEnd.get(i, kFullTurn)};
    }
    case Kind::EllipseAlongX:
    case Kind::EllipseAlongY: {
      const AxisEllipseRec& r = d->store.axisEllipses[i];
      // The float half length is widened back to double; start and end keep the full-turn
      // defaults.
      const double major = d->store.axisEllipseMajor[i];
      const bool alongX = entryKind(e) == Kind::EllipseAlongX;
      return {r.x, r.y, d->store.z.get(id), alongX ? major : 0, alongX ? 0 : major, r.ratio};
    }
    default: return {0, 0, 0, 0, 0, 0};
  }
}

LineData Drawing::line(std::uint32_t id) const {
  const std::uint32_t e = d->store.entries[id];
  if (entryKind(e) != Kind::Line) return {0, 0, 0, 0, 0, 0};
  const LineRec& l = d->store.lines[entryIndex(e)];
  return {l.x1, l.y1, l.z1, l.x2, l.y2, l.z2};
}

ArcData Drawing::arc(std::uint32_t id) const {
  const std::uint32_t e = d->store.entries[id];
  if (entryKind(e) != Kind::Arc) return {0, 0, 0, 0, 0, 0};
  const ArcRec& a = d->store.arcs[entryIndex(e)];
  return {a.x, a.y, d->store.z.get(id), a.radius, a.start, a.end};
}

PolylineData Drawing::polyline(std::uint32_t id) const {
  const std::uint32_t e = d->store.entries[id];
  const std::uint32_t i = entryIndex(e);
  switch (entryKind(e)) {
    case Kind::Polyline: {
      const PolylineRec& p = d->store.polylines[i];
      return {d->store.polylineVertices(p), d->store.z.get(id), p.width, (p.flags & kPolylineClosed) != 0,
              d->store.polylineBulges(p)};
    }
    case Kind::Segment:
      // A segment reads back as an open two-vertex polyline with no bulges.
      return {d->store.segments[i].v, d->store.z.get(id), d->store.widthOfSegment(i), false};
    default: return {};
  }
}

namespace {
QRectF toRect(const Box& b) {
  if (b.isEmpty()) return {};
  return QRectF(QPointF(b.x0, b.y0), QPointF(b.x1, b.y1));
}
}  // namespace

QRectF Drawing::entityBounds(std::uint32_t id) const {
  if (id >= count()) return {};
  return toRect(d->store.bounds(id));
}

QRectF Drawing::extents() const {
  // The method is const but refreshes the cache held in Impl, scanning every id once.
  if (d->extentsStale) {
    Box b = Box::empty();
    const std::size_t n = count();
    for (std::size_t id = 0; id < n; ++id) {
      const Box e = d->store.bounds(std::uint32_t(id));
      if (!e.isEmpty()) b.add(e);
    }
    d->extents = b;
    d->extentsStale = false;
  }
  return toRect(d->extents);
}

void Drawing::query(const QRectF& rect, const std::function<void(std::uint32_t)>& visit) const {
  // Normalized so a rectangle dragged in any direction still selects.
  const QRectF r = rect.normalized();
  d->index.query(d->store, Box{r.left(), r.top(), r.right(), r.bottom()}, visit);
}

std::vector<std::uint32_t> Drawing::selectCrossingPolygon(std::span<const double> polygon) const {
  std::vector<std::uint32_t> result;
  // Fewer than two values is not even one point, so nothing is selected. The index narrows the
  // search by bounds, and meets then tests the real outline.
  if (polygon.size() < 2) return result;
  const CrossingPolygon test(polygon);
  d->index.query(d->store, test.bounds(), [&](std::uint32_t id) {
    if (test.meets(*this, id)) result.push_back(id);
  });
  return result;
}

std::uint64_t Drawing::revision() const { return d->revision; }

std::optional<QRectF> Drawing::changedAreaSince(std::uint64_t revision) const {
  // Revisions before the last restart cannot be answered; a revision equal to the current one gets
  // an empty rectangle.
  if (d->changedUnknown || revision < d->changedBase) return std::nullopt;
  if (revision == d->revision || d->changed.isEmpty()) return QRectF();
  const Box& b = d->changed;
  return QRectF(QPointF(b.x0, b.y0), QPointF(b.x1, b.y1));  // may be a point: still a change
}

// Const, but resets the record kept in Impl so the next changedAreaSince counts from now.
void Drawing::restartChangedArea() const {
  d->changed = Box::empty();
  d->changedBase = d->revision;
  d->changedUnknown = false;
}

std::size_t Drawing::memoryUsage() const { return sizeof(Impl) + d->store.bytes() + d->index.bytes(); }

Document* Drawing::document() const { return d->document; }
// The pointer is stored as given; the drawing does not own it.
void Drawing::setDocument(Document* doc) { d->document = doc; }

}  // namespace parvel::cad
