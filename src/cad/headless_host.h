#pragma once
// A CAD window without a screen, for tests and the batch tool: point prompts
// are answered from a queue, command-line lines are recorded, and questions
// are answered from a script.
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "automation.h"

namespace parvel::cad {

class HeadlessHost : public CadHost {
 public:
  std::optional<CadPoint> getPoint(const QString& prompt) override;
  std::optional<QString> getText(const QString& prompt) override;
  void commandLine(const QString& text) override;
  void regenerate() override;
  void zoomExtents() override;
  void entitiesChanged() override;
  void activeDocumentChanged() override;
  void setVisible(bool visible) override;
  void setWindowState(int state) override;
  void bringToFront() override;
  long long windowHandle() const override;
  int askSaveChanges(Document& doc) override;
  // Saves to the document's own path; a drawing without a path cannot be
  // saved here (there is no file dialog).
  bool saveDocument(Document& doc) override;
  void showError(const QString& text) override;
  bool runCommand(Document& doc, const QString& command) override;

  // Answers to point prompts, in order; an empty queue or a queued nullopt
  // answers "cancelled".
  std::deque<std::optional<CadPoint>> points;
  // Answers to text prompts, in order; an empty queue answers "cancelled".
  // A typed point also answers a point prompt when `points` is empty.
  std::deque<QString> texts;
  // Answers to "图形已修改，是否保存？" (0 save, 1 don't save, 2 cancel); when
  // empty the question is cancelled, so nothing is ever lost unasked.
  std::deque<int> saveAnswers;
  // Handles commands the command line does not know; unset means none.
  std::function<bool(Document&, const QString&)> commandHandler;

  QStringList prompts;   // every point prompt, in order
  QStringList lines;     // every command-line line, in order (point prompts too)
  QStringList errors;    // every error shown
  QStringList commands;  // every command passed to runCommand
  int regenerateCount = 0;
  int zoomExtentsCount = 0;
  int entitiesChangedCount = 0;
  int activeDocumentChangedCount = 0;
  int bringToFrontCount = 0;
  int askSaveCount = 0;
  bool visible = false;
  int windowState = 1;
  long long handle = 0x5041;
};

}  // namespace parvel::cad
