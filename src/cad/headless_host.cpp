/*
 * Implements the scripted host. Each prompt is logged, then answered by popping the front of the
 * points, texts or saveAnswers queue, and an empty queue answers as cancelled. Window calls only
 * store a value or bump a counter, so tests can check how often they came. Saving writes DXF to
 * the document's own path, and commands are logged before they go to commandHandler.
 */
#include "headless_host.h"

#include "dxf_writer.h"
#include "point_input.h"

namespace parvel::cad {

std::optional<CadPoint> HeadlessHost::getPoint(const QString& prompt) {
  prompts << prompt;
  lines << prompt;
  // With no point queued, a queued text is used up and parsed as a typed point; text that does not
  // parse, such as "abc", still cancels the prompt.
  if (points.empty() && !texts.empty()) {
    const QString typed = texts.front();
    texts.pop_front();
    lines << typed;
    return parseTypedPoint(typed);
  }
  if (points.empty()) return std::nullopt;
  // A queued nullopt is returned as is, so it also answers "cancelled".
  std::optional<CadPoint> p = points.front();
  points.pop_front();
  return p;
}

std::optional<QString> HeadlessHost::getText(const QString& prompt) {
  prompts << prompt;
  lines << prompt;
  if (texts.empty()) return std::nullopt;
  QString typed = texts.front();
  texts.pop_front();
  lines << typed;
  return typed;
}

void HeadlessHost::commandLine(const QString& text) { lines << text; }
void HeadlessHost::regenerate() { ++regenerateCount; }
void HeadlessHost::zoomExtents() { ++zoomExtentsCount; }
void HeadlessHost::entitiesChanged() { ++entitiesChangedCount; }
void HeadlessHost::activeDocumentChanged() { ++activeDocumentChangedCount; }
void HeadlessHost::setVisible(bool v) { visible = v; }
void HeadlessHost::setWindowState(int state) { windowState = state; }
void HeadlessHost::bringToFront() { ++bringToFrontCount; }
long long HeadlessHost::windowHandle() const { return handle; }

int HeadlessHost::askSaveChanges(Document&) {
  ++askSaveCount;
  // 2 is the cancel answer.
  if (saveAnswers.empty()) return 2;
  const int a = saveAnswers.front();
  saveAnswers.pop_front();
  return a;
}

bool HeadlessHost::saveDocument(Document& doc) {
  // A document without a path fails here and records no error.
  if (doc.path().isEmpty()) return false;
  QString error;
  if (!saveDxf(doc.drawing(), doc.path(), &error)) {
    // The writer's message is kept, and the document stays modified.
    errors << error;
    return false;
  }
  doc.setModified(false);
  return true;
}

void HeadlessHost::showError(const QString& text) { errors << text; }

bool HeadlessHost::runCommand(Document& doc, const QString& command) {
  commands << command;
  // Without a handler, every command counts as unknown.
  return commandHandler ? commandHandler(doc, command) : false;
}

}  // namespace parvel::cad
