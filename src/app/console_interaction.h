#pragma once
// Interaction for unattended runs (PARVEL_MESSAGES_TO_STDERR=1, used by the
// start-up tests): every message box is written to stderr as
// "TITLE: TEXT" and answered with its first button; input and file dialogs
// answer "cancelled". Nothing waits for a person.
#include "common/interaction.h"

namespace parvel {

class ConsoleInteraction : public Interaction {
 public:
  MessageAnswer message(const MessageRequest& request) override;
  std::optional<QString> inputText(const QString& prompt, const QString& title,
                                   const QString& defaultText) override;
  std::optional<QString> openFileName(const FileRequest& request) override;
  std::optional<QString> saveFileName(const FileRequest& request) override;
};

}  // namespace parvel
