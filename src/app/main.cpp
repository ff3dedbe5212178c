// The start routine: process-wide state, the single-instance rule, the main
// window, the message loop.
//
// Test switches (environment):
//   PARVEL_PROGRAM_DIR=DIR       program directory (settings, language file)
//   PARVEL_NO_CAD=1              start without the drawing window
//   PARVEL_MESSAGES_TO_STDERR=1  message boxes go to stderr and answer
//                                themselves (see console_interaction.h)
#include <QApplication>
#include <memory>

#include "app_icon.h"
#include "cad/gui/cad_window.h"
#include "console_interaction.h"
#include "gui/dialog_interaction.h"
#include "gui/guarded_application.h"
#include "gui/qt_translations.h"
#include "main_window.h"
#include "process_state.h"
#include "single_instance.h"
#include "typed_commands.h"

using namespace parvel;

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Parvel"));
  QApplication::setWindowIcon(parvelIcon());
  installQtTranslations(app);
  // The main window may sit in the tray and the drawing window may be
  // closed on its own; the process ends only through the exit sequence.
  QApplication::setQuitOnLastWindowClosed(false);

  ProcessState state;
  state.programDir = programDirectory();

  const bool unattended = qEnvironmentVariableIntValue("PARVEL_MESSAGES_TO_STDERR") == 1;
  std::unique_ptr<Interaction> ui;
  if (unattended)
    ui = std::make_unique<ConsoleInteraction>();
  else
    ui = std::make_unique<DialogInteraction>();

  SingleInstance instance(QCoreApplication::applicationFilePath());
  if (instance.acquire() == SingleInstance::Result::AnotherRuns) {
    ui->message({readRunHint(state.programDir), QStringLiteral("Parvel"), MessageIcon::Exclamation,
                 MessageButtons::Ok, false});
    return 0;
  }
  // A lock that cannot be made at all (no writable temporary directory)
  // does not keep the designer from working.

  ShellServices services;
  services.ui = ui.get();
  if (qEnvironmentVariableIntValue("PARVEL_NO_CAD") != 1) {
    services.launcher = [unattended, &ui] {
      cad::Application* app = cad::launchCadWindow();
      // Unattended, the drawing window's questions must not wait either.
      if (unattended && cad::launchedCadWindow()) cad::launchedCadWindow()->setInteraction(ui.get());
      return app;
    };
    services.closeCad = [] {
      cad::CadWindow* window = cad::launchedCadWindow();
      return !window || window->close();
    };
  }

  MainWindow window(state, services);
  // The drawing window's command line also reaches the main menu's entries
  // by their short names, the hidden ones included.
  if (cad::CadWindow* cadWindow = cad::launchedCadWindow())
    cadWindow->setCommandHandler([&window, cadWindow](cad::Document&, const QString& command) {
      return runTypedCommand(
          command, [&window](const MenuItem& item) { window.run(item); },
          [cadWindow](const QString& line) { cadWindow->commandLine(line); });
    });
  if (auto* dialogs = dynamic_cast<DialogInteraction*>(ui.get())) dialogs->setParent(&window);
  app.setOutOfMemoryReporter([&ui] {
    ui->message({outOfMemoryText(), QStringLiteral("Parvel"), MessageIcon::Error, MessageButtons::Ok, false});
  });
  window.show();
  window.activateWindow();
  return app.exec();
}
