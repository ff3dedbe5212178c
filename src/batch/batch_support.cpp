/*
 * Parses dates given as command-line options and prints the collected messages to stderr, one line
 * each.
 */
#include "batch_support.h"

namespace parvel::batch {

QDate parseDateOption(const QString& option, const QString& text) {
  const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid())
    throw UsageError{QStringLiteral("%1 需要 YYYY-MM-DD 形式的日期：“%2”").arg(option, text)};
  return day;
}

void printMessages(const ScriptedInteraction& ui, std::size_t from, QTextStream& err) {
  for (std::size_t i = from; i < ui.messages.size(); ++i) {
    const MessageRequest& m = ui.messages[i];
    QString title = m.title.isEmpty() ? QStringLiteral("Parvel") : m.title;
    while (title.endsWith(u':') || title.endsWith(u'：')) title.chop(1);
    QString text = m.text;
    // "\r\n" is replaced first, so a Windows line break becomes one space, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    err << title << ": " << text << '\n';
  }
}

}  // namespace parvel::batch
