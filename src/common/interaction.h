#pragma once
// Every modal interaction of the system goes through this interface: the GUI
// answers with real dialogs, tests and the batch tool answer from a script.
#include <QString>
#include <optional>

namespace parvel {

enum class MessageIcon { None, Information, Warning, Error, Question, Exclamation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  QString text;
  QString title;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  bool systemModal = false;  // shown above every window, brought to the foreground
};

struct FileRequest {
  QString title;
  QString filter;       // Qt filter text, e.g. "CSV文件 (*.csv)"
  QString defaultSuffix;
  QString suggestedPath;
};

class Interaction {
 public:
  virtual ~Interaction() = default;
  virtual MessageAnswer message(const MessageRequest& request) = 0;
  // Text input box; nullopt when cancelled.
  virtual std::optional<QString> inputText(const QString& prompt, const QString& title,
                                           const QString& defaultText) = 0;
  // File dialogs; nullopt when cancelled.
  virtual std::optional<QString> openFileName(const FileRequest& request) = 0;
  virtual std::optional<QString> saveFileName(const FileRequest& request) = 0;

  // Convenience for the plain one-button boxes.
  void inform(const QString& text, const QString& title = {}, MessageIcon icon = MessageIcon::Information) {
    message({text, title, icon, MessageButtons::Ok, false});
  }
};

}  // namespace parvel
