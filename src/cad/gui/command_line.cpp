/*
 * A console strip: a read-only history pane sits above a prompt label and an input line. Pressing
 * Enter takes the input text, clears the line and emits submitted. Escape is caught by an event
 * filter on the input line, which clears it and emits escapePressed. appendLine writes to the
 * history pane and history reads it back. setPrompt and resetPrompt only change the label text.
 */
#include "command_line.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace parvel::cad {

namespace {
const char* const kIdlePrompt = "命令:";
// Once the pane holds this many blocks, the oldest lines drop off the top, so history() never
// returns more lines than this.
constexpr int kHistoryLines = 2000;
}  // namespace

CommandLine::CommandLine(QWidget* parent)
    : QWidget(parent), history_(new QPlainTextEdit), prompt_(new QLabel), input_(new QLineEdit) {
  history_->setReadOnly(true);
  history_->setMaximumBlockCount(kHistoryLines);
  // ClickFocus keeps the history out of the Tab chain but still lets a click select text in it.
  history_->setFocusPolicy(Qt::ClickFocus);
  history_->setObjectName("commandHistory");
  input_->setObjectName("commandInput");
  const int lineHeight = history_->fontMetrics().lineSpacing();
  history_->setMinimumHeight(3 * lineHeight);
  // The height follows the font: a line spacing of 16 px gives 5 * 16 + 8 = 88 px.
  history_->setFixedHeight(5 * lineHeight + 8);

  auto* inputRow = new QHBoxLayout;
  inputRow->setContentsMargins(0, 0, 0, 0);
  inputRow->addWidget(prompt_);
  inputRow->addWidget(input_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(history_);
  layout->addLayout(inputRow);
  resetPrompt();

  // The filter sees each key press before the line edit does, which lets Escape be taken from it.
  input_->installEventFilter(this);
  connect(input_, &QLineEdit::returnPressed, this, [this] {
    const QString text = input_->text();
    // The line is cleared before the emit, so a slot that puts new text into the input keeps that
    // text.
    input_->clear();
    emit submitted(text);
  });
}

void CommandLine::appendLine(const QString& text) {
  history_->appendPlainText(text);
  history_->ensureCursorVisible();
}

QStringList CommandLine::history() const {
  const QString all = history_->toPlainText();
  // Splitting an empty string yields one empty item, so an empty pane is returned as an empty list
  // instead.
  return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
}

void CommandLine::setPrompt(const QString& prompt) { prompt_->setText(prompt); }

void CommandLine::resetPrompt() { prompt_->setText(QString::fromUtf8(kIdlePrompt)); }

void CommandLine::insertTyped(const QString& text) {
  // The focus moves first so that the keys that follow also go to the input line; insert places
  // the text at the cursor.
  input_->setFocus(Qt::OtherFocusReason);
  input_->insert(text);
}

bool CommandLine::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    input_->clear();
    emit escapePressed();
    // Returning true stops the line edit from also handling Escape.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace parvel::cad
