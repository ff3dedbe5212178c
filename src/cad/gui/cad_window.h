#pragma once
// The built-in CAD application's window: the model-space view, the command
// line, the file menu. It is the application's host: prompts, point picks,
// repaints and the save question all come here.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "cad/automation.h"
#include "common/interaction.h"

class QAction;
class QEventLoop;
class QLabel;

namespace parvel::cad {

class CommandLine;
class DrawingView;

class CadWindow : public QMainWindow, public CadHost {
  Q_OBJECT
 public:
  explicit CadWindow(QWidget* parent = nullptr);
  ~CadWindow() override;

  Application* application() const { return app_.get(); }
  DrawingView* view() const { return view_; }
  CommandLine* commandLineWidget() const { return commandLine_; }
  // Message boxes and file dialogs go through `ui` when set (tests, scripts);
  // otherwise the window shows real dialogs.
  void setInteraction(Interaction* ui) { ui_ = ui; }
  bool isWaitingForPoint() const { return pointLoop_ != nullptr && !waitingForText_; }
  bool isWaitingForText() const { return pointLoop_ != nullptr && waitingForText_; }

  // File menu.
  void newDrawing();
  void openDrawing();
  // Asks about unsaved changes, then opens the DXF in place of the active
  // drawing; the active drawing stays when the file cannot be read.
  bool openDrawingFile(const QString& path);
  bool saveDrawing();
  bool saveDrawingAs();

  // CadHost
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
  bool saveDocument(Document& doc) override;
  void showError(const QString& text) override;
  bool runCommand(Document& doc, const QString& command) override;

  // Answers the commands typed on the command line that the drawing does not
  // know itself (the main window's commands); false from it: unknown command.
  void setCommandHandler(std::function<bool(Document&, const QString&)> handler) {
    commandHandler_ = std::move(handler);
  }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void updateTitle();
  void pollDrawing();
  void commandSubmitted(const QString& text);
  void answerPoint(const std::optional<CadPoint>& point, const QString& echo);
  void cancelPoint();
  void answerText(const std::optional<QString>& text);
  void areaPicked(QPointF from, QPointF to);
  // Runs a nested loop until the prompt is answered; the file menu waits.
  void waitForAnswer(const QString& prompt);
  void undo();
  void redo();
  bool saveTo(Document& doc, const QString& path);
  std::optional<QString> askSavePath(const Document& doc);
  void setFileActionsEnabled(bool enabled);

  DrawingView* view_;
  CommandLine* commandLine_;
  QLabel* coordinates_;
  QAction* newAction_ = nullptr;
  QAction* openAction_ = nullptr;
  Interaction* ui_ = nullptr;
  std::unique_ptr<Application> app_;
  std::function<bool(Document&, const QString&)> commandHandler_;

  QEventLoop* pointLoop_ = nullptr;
  std::optional<CadPoint> pointResult_;
  bool waitingForText_ = false;
  std::optional<QString> textResult_;
  QString pointPrompt_;
  bool closeAfterPrompt_ = false;

  QTimer pollTimer_;
  std::uint64_t seenRevision_ = 0;
  const Drawing* seenDrawing_ = nullptr;
};

// Opens the CAD window on first call and returns its application; later
// calls return the same application. Fits CadConnection::ConnectCad as its
// launcher. Needs a QApplication.
Application* launchCadWindow();
// The window launchCadWindow opened, or null.
CadWindow* launchedCadWindow();

}  // namespace parvel::cad
