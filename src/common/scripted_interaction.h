#pragma once
// Interaction answered from a script: for tests and the batch tool. Every
// request is recorded; queued answers are used in order, then the defaults.
#include <QStringList>
#include <deque>
#include <vector>

#include "interaction.h"

namespace parvel {

class ScriptedInteraction : public Interaction {
 public:
  MessageAnswer message(const MessageRequest& request) override;
  std::optional<QString> inputText(const QString& prompt, const QString& title,
                                   const QString& defaultText) override;
  std::optional<QString> openFileName(const FileRequest& request) override;
  std::optional<QString> saveFileName(const FileRequest& request) override;

  // Queued answers; when a queue is empty a message box answers its first
  // button (Ok or Yes), input and file dialogs answer "cancelled".
  std::deque<MessageAnswer> messageAnswers;
  std::deque<std::optional<QString>> inputAnswers;
  std::deque<std::optional<QString>> openAnswers;
  std::deque<std::optional<QString>> saveAnswers;

  std::vector<MessageRequest> messages;  // every message shown, in order
  QStringList inputPrompts;
  std::vector<FileRequest> fileRequests;
};

}  // namespace parvel
