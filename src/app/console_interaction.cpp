/*
 * Answers Interaction requests with no person present: each message is printed to stderr as title,
 * colon, text and answered with Ok or Yes by its button set; text input and file requests return
 * nullopt.
 */
#include "console_interaction.h"

#include <cstdio>

namespace parvel {

MessageAnswer ConsoleInteraction::message(const MessageRequest& request) {
  const QByteArray line = (request.title + QStringLiteral(": ") + request.text).toUtf8();
  std::fprintf(stderr, "%s\n", line.constData());
  // Flushed so each line appears at once, even if the run ends right after.
  std::fflush(stderr);
  switch (request.buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
  }
  // Reached only for a buttons value outside the four listed.
  return MessageAnswer::Ok;
}

std::optional<QString> ConsoleInteraction::inputText(const QString&, const QString&, const QString&) {
  return std::nullopt;
}

std::optional<QString> ConsoleInteraction::openFileName(const FileRequest&) { return std::nullopt; }

std::optional<QString> ConsoleInteraction::saveFileName(const FileRequest&) { return std::nullopt; }

}  // namespace parvel
