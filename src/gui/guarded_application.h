#pragma once
// The program's QApplication: a command that cannot get its memory (a table,
// a drawing, a field too large for this machine) ends with a message instead
// of ending the program. Every event a window handles passes through here.
#include <QApplication>
#include <functional>

namespace parvel {

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);

  // Tells the designer; without it the message goes to stderr.
  void setOutOfMemoryReporter(std::function<void()> report);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::function<void()> report_;
};

// The text shown when a command ran out of memory.
QString outOfMemoryText();

}  // namespace parvel
