/*
 * Implements the automation object model over a Drawing. Entity values are handles of drawing
 * pointer and id that forward each call to the Drawing. ModelSpace checks its input before
 * appending to the drawing. Utility prompts reach the user through the CadHost, found via the
 * Document's Application. Document owns its Drawing, dispatches typed command text, and counts as
 * modified by comparing drawing revisions. Application owns every Document and tracks the active
 * one. Removing a document through Application destroys it, so Document::Close must not touch its
 * members after that call.
 */
#include "automation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "drawing.h"
#include "dot_edit_commands.h"
#include "dxf_reader.h"
#include "lisp_command_bridge.h"

namespace parvel::cad {

namespace {
// Follows drawing to document to application to host; any missing link gives null, so callers just
// skip the host notification.
CadHost* hostOf(const Drawing* drawing) {
  if (!drawing) return nullptr;
  Document* doc = drawing->document();
  return doc && doc->application() ? doc->application()->host() : nullptr;
}

// Used to reject NaN or infinite coordinates before they reach the drawing.
bool finite(const CadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

// ---- Entity ---------------------------------------------------------------

EntityType Entity::type() const { return isNull() ? EntityType::Circle : drawing_->type(id_); }

// Gives 0 for a null handle and for every type but Circle.
double Entity::Radius() const {
  if (isNull() || drawing_->type(id_) != EntityType::Circle) return 0;
  return drawing_->circle(id_).radius;
}

CadPoint Entity::Center() const {
  if (isNull()) return {};
  // Circles, ellipses and arcs give their centre, lines their start point, and polylines their
  // first vertex.
  switch (drawing_->type(id_)) {
    case EntityType::Circle: {
      const CircleData c = drawing_->circle(id_);
      return {c.x, c.y, c.z};
    }
    case EntityType::Ellipse: {
      const EllipseData e = drawing_->ellipse(id_);
      return {e.x, e.y, e.z};
    }
    case EntityType::Arc: {
      const ArcData a = drawing_->arc(id_);
      return {a.x, a.y, a.z};
    }
    case EntityType::Line: {
      const LineData l = drawing_->line(id_);
      return {l.x1, l.y1, l.z1};
    }
    case EntityType::Polyline: {
      const PolylineData p = drawing_->polyline(id_);
      // Vertices are a flat x, y list with one shared z, so fewer than two numbers means there is
      // no first vertex and (0, 0, z) is returned.
      if (p.vertices.size() < 2) return {0, 0, p.z};
      return {p.vertices[0], p.vertices[1], p.z};
    }
  }
  // Reached only for a type value outside the listed enumerators.
  return {};
}

void Entity::setClosed(bool closed) {
  if (!isNull()) drawing_->setClosed(id_, closed);
}

void Entity::setConstantWidth(double width) {
  // A negative or non-finite width is ignored and nothing is reported.
  if (!isNull() && std::isfinite(width) && width >= 0) drawing_->setConstantWidth(id_, width);
}

// Notifies the host that the drawing changed; nothing here is specific to this entity.
void Entity::Update() {
  if (CadHost* host = hostOf(drawing_)) host->entitiesChanged();
}

std::vector<Entity> Entity::ArrayRectangular(int rows, int columns, int levels, double rowDistance,
                                             double columnDistance, double levelDistance) {
  std::vector<Entity> copies;
  if (isNull() || rows < 1 || columns < 1 || levels < 1) return copies;
  if (!std::isfinite(rowDistance) || !std::isfinite(columnDistance) || !std::isfinite(levelDistance))
    return copies;
  // The original takes position (0,0,0), so copies number rows*columns*levels minus 1; for example
  // 2 rows, 3 columns and 1 level give 5 copies. The product is taken in size_t so large counts do
  // not overflow int.
  copies.reserve(std::size_t(rows) * std::size_t(columns) * std::size_t(levels) - 1);
  for (int level = 0; level < levels; ++level)
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        if (level == 0 && row == 0 && column == 0) continue;  // the original itself
        // The offset from the original is column*columnDistance in X, row*rowDistance in Y and
        // level*levelDistance in Z; for example row 1, column 2, with row distance 5 and column
        // distance 10, gives (20, 5, 0). Column varies fastest, then row, then level.
        copies.emplace_back(drawing_, drawing_->copyMoved(id_, column * columnDistance, row * rowDistance,
                                                          level * levelDistance));
      }
  return copies;
}

Entity Entity::Mirror(const CadPoint& p1, const CadPoint& p2) {
  // Two equal points give no axis; the call fails as it does in any CAD.
  if (isNull() || (p1.x == p2.x && p1.y == p2.y) || !finite(p1) || !finite(p2)) return {};
  return {drawing_, drawing_->copyMirrored(id_, p1.x, p1.y, p2.x, p2.y)};
}

// ---- ModelSpace -----------------------------------------------------------

Entity ModelSpace::AddCircle(const CadPoint& center, double radius) {
  // A radius of 0 is accepted; a negative or non-finite radius yields a null entity.
  if (!finite(center) || !std::isfinite(radius) || radius < 0) return {};
  Drawing& d = doc_->drawing();
  return {&d, d.addCircle(center.x, center.y, center.z, radius)};
}

Entity ModelSpace::AddEllipse(const CadPoint& center, const CadPoint& majorAxis, double radiusRatio) {
  if (!finite(center) || !finite(majorAxis) || !std::isfinite(radiusRatio) || radiusRatio <= 0) return {};
  double mx = majorAxis.x, my = majorAxis.y, ratio = radiusRatio;
  // A zero-length axis has no direction, so no ellipse is added.
  if (mx == 0 && my == 0) return {};
  if (ratio > 1) {
    // The given axis is the minor one: turn it into the equivalent ellipse.
    const double nx = -my * ratio, ny = mx * ratio;
    mx = nx;
    my = ny;
    ratio = 1 / ratio;
  }
  Drawing& d = doc_->drawing();
  return {&d, d.addEllipse({center.x, center.y, center.z, mx, my, ratio})};
}

Entity ModelSpace::AddLightweightPolyline(const std::vector<double>& vertices) {
  // A lightweight polyline needs at least two vertices.
  if (vertices.size() < 4 || vertices.size() % 2 != 0) return {};
  // One non-finite coordinate rejects the whole polyline.
  for (double v : vertices)
    if (!std::isfinite(v)) return {};
  Drawing& d = doc_->drawing();
  return {&d, d.addPolyline(vertices, 0, false, 0)};
}

std::size_t ModelSpace::Count() const { return doc_->drawing().liveCount(); }

// ---- Utility --------------------------------------------------------------

std::optional<CadPoint> Utility::GetPoint(const QString& prompt) {
  // Having no application or host returns nullopt, the same as a cancel.
  CadHost* host = doc_->application() ? doc_->application()->host() : nullptr;
  if (!host) return std::nullopt;
  return host->getPoint(prompt);
}

CadPoint Utility::PolarPoint(const CadPoint& point, double angle, double distance) const {
  // The angle is in radians and z is kept; for example (1,2) at angle 0 and distance 3 gives
  // (4,2).
  return {point.x + distance * std::cos(angle), point.y + distance * std::sin(angle), point.z};
}

std::optional<QString> Utility::GetString(const QString& prompt) {
  CadHost* host = doc_->application() ? doc_->application()->host() : nullptr;
  if (!host) return std::nullopt;
  return host->getText(prompt);
}

void Utility::Prompt(const QString& text) {
  CadHost* host = doc_->application() ? doc_->application()->host() : nullptr;
  // Without a host the text is dropped.
  if (host) host->commandLine(text);
}

// ---- SelectionSet ---------------------------------------------------------

void SelectionSet::Clear() { items_.clear(); }

void SelectionSet::SelectByPolygon(int mode, const std::vector<double>& vertices) {
  // Only the crossing polygon (7) is offered; the vertex list holds x, y, z
  // per vertex as the automation passes points.
  constexpr int kCrossingPolygon = 7;
  // Any other mode, or fewer than three numbers, leaves the set unchanged.
  if (mode != kCrossingPolygon || vertices.size() < 3) return;
  for (double v : vertices)
    if (!std::isfinite(v)) return;  // no polygon: the call fails and selects nothing
  std::vector<double> xy;
  xy.reserve(vertices.size() / 3 * 2);
  // Each x, y, z triple keeps only x and y, and an incomplete trailing triple is ignored; for
  // example 7 numbers give 2 vertices.
  for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
    xy.push_back(vertices[i]);
    xy.push_back(vertices[i + 1]);
  }
  Drawing& d = doc_->drawing();
  const std::vector<std::uint32_t> ids = d.selectCrossingPolygon(xy);
  // Like a CAD selection set, a second selection adds what is not yet in it.
  std::vector<std::uint32_t> held;
  // Ids are compared only against items from this drawing, since ids are numbered per drawing.
  for (const Entity& e : items_)
    if (e.drawing() == &d) held.push_back(e.id());
  // Sorting lets each new id be checked by binary search.
  std::sort(held.begin(), held.end());
  items_.reserve(items_.size() + ids.size());
  for (std::uint32_t id : ids)
    if (!std::binary_search(held.begin(), held.end(), id)) items_.emplace_back(&d, id);
}

// ---- Document -------------------------------------------------------------

Document::Document(Application* app, QString path)
    : app_(app), path_(std::move(path)), drawing_(std::make_unique<Drawing>()) {
  // Links the drawing back so hostOf can reach the host. Taking the current revision as saved
  // makes a new document start unmodified.
  drawing_->setDocument(this);
  savedRevision_ = drawing_->revision();
}

// Defined here because Drawing is a complete type only in this file, which the unique_ptr member
// needs for destruction.
Document::~Document() = default;

void Document::SendCommand(const QString& text) {
  // Commands still run without a host; only the echo and messages are skipped.
  CadHost* host = app_ ? app_->host() : nullptr;
  // Each line ending in a carriage return or newline is one command; a last
  // piece without one (the LISP line ends in a space) is submitted as well.
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")));
  for (const QString& raw : lines) {
    const QString command = raw.trimmed();
    if (command.isEmpty()) continue;
    if (host) host->commandLine(QStringLiteral("命令: ") + command);
    const QString lower = command.toLower();
    // Comparison uses the lowercased text, so "RE" and "Regen" both regenerate.
    if (lower == QLatin1String("re") || lower == QLatin1String("regen")) {
      if (host) host->regenerate();
      continue;
    }
    if (lower == QLatin1String("u") || lower == QLatin1String("undo")) {
      Undo();
      continue;
    }
    if (lower == QLatin1String("redo")) {
      Redo();
      continue;
    }
    // A menu item's LISP line: "parvel.vlx" from the program directory is the
    // drawing's own command set, so nothing is loaded and no LISP evaluated.
    if (command.startsWith(QLatin1Char('('))) {
      const std::optional<QString> name =
          lispLineCommand(command, app_ ? app_->programDirectory() : QString());
      // The command is reported unknown when the line yields no name or no dot-editing command
      // runs under that name.
      if (!name || !runDotEditCommand(*this, *name)) {
        if (host) host->commandLine(QStringLiteral("未知命令"));
      }
      continue;
    }
    // Dot-editing commands are tried first, so the host's runCommand sees only the remaining text.
    if (runDotEditCommand(*this, command)) continue;
    if (!host || !host->runCommand(*this, command)) {
      if (host) host->commandLine(QStringLiteral("未知命令"));
    }
  }
}

bool Document::Undo() {
  // The drawing returns the undone command's name, or an empty string when there was nothing to
  // undo. The host is told to repaint only when something was undone.
  const QString name = drawing_->undo();
  Utility& u = utility_;
  if (name.isEmpty()) {
    u.Prompt(QStringLiteral("没有可放弃的操作"));
    return false;
  }
  u.Prompt(QStringLiteral("已放弃：%1").arg(name));
  if (CadHost* host = app_ ? app_->host() : nullptr) host->entitiesChanged();
  return true;
}

bool Document::Redo() {
  const QString name = drawing_->redo();
  Utility& u = utility_;
  if (name.isEmpty()) {
    u.Prompt(QStringLiteral("没有可重做的操作"));
    return false;
  }
  u.Prompt(QStringLiteral("已重做：%1").arg(name));
  if (CadHost* host = app_ ? app_->host() : nullptr) host->entitiesChanged();
  return true;
}

bool Document::Close() {
  CadHost* host = app_ ? app_->host() : nullptr;
  // Without a host the drawing closes without asking. Answer 0 saves, 1 discards, and any other
  // value cancels.
  if (isModified() && host) {
    switch (host->askSaveChanges(*this)) {
      case 0:
        // A failed or cancelled save keeps the drawing open.
        if (!host->saveDocument(*this)) return false;
        break;
      case 1: break;
      default: return false;
    }
  }
  // Nothing after this call may use members, because the document no longer exists. Without an
  // application the document is not removed, yet true is still returned.
  if (app_) app_->removeDocument(this);  // destroys this document
  return true;
}

QString Document::displayName() const {
  if (path_.isEmpty()) return QStringLiteral("未命名.dxf");
  return QFileInfo(path_).fileName();
}

// A true value from setModified marks the drawing modified even at the saved revision.
bool Document::isModified() const { return markedModified_ || drawing_->revision() != savedRevision_; }

void Document::setModified(bool modified) {
  markedModified_ = modified;
  // Clearing the flag makes the current revision the new baseline; setting it leaves the baseline
  // as it was.
  if (!modified) savedRevision_ = drawing_->revision();
}

// ---- Documents ------------------------------------------------------------

Document* Documents::Add() {
  Document* doc = app_->adoptDocument(std::make_unique<Document>(app_, QString()));
  app_->setActive(doc);
  return doc;
}

Document* Documents::Open(const QString& path) {
  // The document is built and loaded before the application adopts it. On failure the unique_ptr
  // destroys it, so no half-loaded drawing is ever listed or made active.
  auto doc = std::make_unique<Document>(app_, path);
  QString error;
  int skipped = 0;
  if (!loadDxf(path, doc->drawing(), &error, &skipped)) {
    if (CadHost* host = app_->host()) host->showError(error);
    return nullptr;
  }
  // Makes the state after loading the saved baseline, so a freshly opened file does not read as
  // modified.
  doc->setModified(false);
  Document* opened = app_->adoptDocument(std::move(doc));
  app_->setActive(opened);
  if (CadHost* host = app_->host()) {
    // Skipped entities are reported only when there are some; the view always zooms to extents.
    if (skipped > 0) host->commandLine(QStringLiteral("跳过 %1 个不支持的图元").arg(skipped));
    host->zoomExtents();
  }
  return opened;
}

int Documents::Count() const { return int(app_->allDocuments().size()); }

// ---- Application ----------------------------------------------------------

Application::Application(CadHost* host) : host_(host) {
  // The program's own rule (the start routine sets it again): the variable
  // stands in for the directory in tests and scripts.
  const QString overridden = qEnvironmentVariable("PARVEL_PROGRAM_DIR");
  // The environment variable wins; otherwise the executable's directory is used when a Qt
  // application exists, else the directory stays empty.
  if (!overridden.isEmpty()) programDirectory_ = overridden;
  else if (QCoreApplication::instance()) programDirectory_ = QCoreApplication::applicationDirPath();
  // Trailing slashes and backslashes are removed but a one-character path is kept; for example
  // "C:\prog\" becomes "C:\prog".
  while (programDirectory_.size() > 1 &&
         (programDirectory_.endsWith(QLatin1Char('/')) || programDirectory_.endsWith(QLatin1Char('\\'))))
    programDirectory_.chop(1);
}

Application::~Application() {
  // Cleared first so active_ never points at a document being destroyed.
  active_ = nullptr;
  docs_.clear();
}

long long Application::HWND() const { return host_ ? host_->windowHandle() : 0; }

void Application::setVisible(bool visible) {
  visible_ = visible;
  if (host_) host_->setVisible(visible);
}

void Application::setWindowState(int state) {
  windowState_ = state;
  if (host_) host_->setWindowState(state);
}

void Application::ZoomExtents() {
  if (host_) host_->zoomExtents();
}

void Application::setActive(Document* doc) {
  active_ = doc;
  if (host_) host_->activeDocumentChanged();
}

void Application::removeDocument(Document* doc) {
  auto it = std::find_if(docs_.begin(), docs_.end(), [doc](const auto& p) { return p.get() == doc; });
  if (it == docs_.end()) return;
  // The moved-out pointer keeps the document alive until the function returns. When the active one
  // is removed, the last document becomes active, and the host hears of it only then.
  std::unique_ptr<Document> gone = std::move(*it);
  docs_.erase(it);
  if (active_ == doc) {
    active_ = docs_.empty() ? nullptr : docs_.back().get();
    if (host_) host_->activeDocumentChanged();
  }
}

Document* Application::adoptDocument(std::unique_ptr<Document> doc) {
  // Only appends; making it active is left to the caller.
  docs_.push_back(std::move(doc));
  return docs_.back().get();
}

}  // namespace parvel::cad
