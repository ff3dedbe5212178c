/*
 * Answers Interaction requests from queues filled by the caller, recording each request before
 * answering it. Queues are consumed front first, and an empty queue falls back to a fixed default.
 */
#include "scripted_interaction.h"

namespace parvel {
namespace {
template <typename Q>
std::optional<QString> next(Q& queue) {
  // An empty queue means "cancelled", while a queued nullopt lets a script cancel on purpose.
  if (queue.empty()) return std::nullopt;
  auto v = queue.front();
  queue.pop_front();
  return v;
}
}  // namespace

MessageAnswer ScriptedInteraction::message(const MessageRequest& request) {
  messages.push_back(request);
  if (!messageAnswers.empty()) {
    MessageAnswer a = messageAnswers.front();
    messageAnswers.pop_front();
    return a;
  }
  // With no queued answer, OkCancel answers Ok and both Yes/No kinds answer Yes.
  switch (request.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    default: return MessageAnswer::Ok;
  }
}

std::optional<QString> ScriptedInteraction::inputText(const QString& prompt, const QString&,
                                                      const QString&) {
  // Only the prompt is recorded; the title and default text are not kept.
  inputPrompts << prompt;
  return next(inputAnswers);
}

std::optional<QString> ScriptedInteraction::openFileName(const FileRequest& request) {
  // Open and save requests are logged together in call order, but each takes answers from its own
  // queue.
  fileRequests.push_back(request);
  return next(openAnswers);
}

std::optional<QString> ScriptedInteraction::saveFileName(const FileRequest& request) {
  fileRequests.push_back(request);
  return next(saveAnswers);
}

}  // namespace parvel
