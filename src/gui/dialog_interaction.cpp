/*
 * Answers the program's interaction requests with modal Qt dialogs: message boxes, a one-line text
 * input and open or save file pickers. Every dialog is parented to owner(), which prefers the
 * active modal widget, then the active window, then the stored parent, so a dialog opens over
 * whatever window has focus. message() builds its buttons from the requested button set and maps
 * the pressed button back to an answer. The text and file dialogs return nullopt when the user
 * cancels or closes them.
 */
#include "dialog_interaction.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace parvel {

namespace {

// Warning and Exclamation share Qt's warning icon; None leaves the switch and gets NoIcon.
QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning:
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Shared by open and save: save mode accepts any name, including a file that does not exist yet,
// while open mode accepts only an existing file. A rejected dialog or an empty selection gives
// nullopt; otherwise the first selected file is returned.
std::optional<QString> runFileDialog(QWidget* owner, const FileRequest& request, bool save) {
  QFileDialog dialog(owner, request.title, request.suggestedPath, request.filter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // An empty suffix is skipped so the dialog keeps its own behaviour; with a suffix set, a typed
  // name without an extension gets it appended.
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace

// parent_ is a QPointer, so after the parent widget is deleted the last fallback is null and the
// dialog has no parent.
QWidget* DialogInteraction::owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return parent_;
}

MessageAnswer DialogInteraction::message(const MessageRequest& request) {
  QMessageBox box(boxIcon(request.icon), request.title, request.text, QMessageBox::NoButton,
                  owner());
  // Each added button paired with the answer it stands for, in the order the buttons were added.
  struct Choice {
    QPushButton* button;
    MessageAnswer answer;
  };
  std::vector<Choice> choices;
  auto add = [&](const char* text, QMessageBox::ButtonRole role, MessageAnswer answer) {
    choices.push_back({box.addButton(QString::fromUtf8(text), role), answer});
    return choices.back().button;
  };
  // The last button of each set becomes the escape button: Cancel where the set has one, otherwise
  // No, or Ok when Ok is the only button.
  QPushButton* escape = nullptr;
  switch (request.buttons) {
    case MessageButtons::Ok:
      escape = add("确定", QMessageBox::AcceptRole, MessageAnswer::Ok);
      break;
    case MessageButtons::OkCancel:
      add("确定", QMessageBox::AcceptRole, MessageAnswer::Ok);
      escape = add("取消", QMessageBox::RejectRole, MessageAnswer::Cancel);
      break;
    case MessageButtons::YesNo:
      add("是", QMessageBox::YesRole, MessageAnswer::Yes);
      escape = add("否", QMessageBox::NoRole, MessageAnswer::No);
      break;
    case MessageButtons::YesNoCancel:
      add("是", QMessageBox::YesRole, MessageAnswer::Yes);
      add("否", QMessageBox::NoRole, MessageAnswer::No);
      escape = add("取消", QMessageBox::RejectRole, MessageAnswer::Cancel);
      break;
  }
  // Each listed set adds at least one button, so front() is the first one added, e.g. Yes in
  // YesNoCancel, and Enter presses it.
  box.setDefaultButton(choices.front().button);
  box.setEscapeButton(escape);
  // A system-modal box blocks every window of the application and is kept above other windows.
  if (request.systemModal) {
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Raised once the box is on screen: before that there is nothing to raise.
    QTimer::singleShot(0, &box, [&box] {
      box.raise();
      box.activateWindow();
    });
  }
  box.exec();
  // clickedButton() is matched against the recorded buttons to find the answer.
  for (const Choice& c : choices)
    if (box.clickedButton() == c.button) return c.answer;
  // Closed without a button (window manager): the box's escape answer.
  for (const Choice& c : choices)
    if (c.button == escape) return c.answer;
  return MessageAnswer::Ok;
}

// Returns nullopt only on cancel or close; an accepted empty field comes back as an empty string.
std::optional<QString> DialogInteraction::inputText(const QString& prompt, const QString& title,
                                                    const QString& defaultText) {
  QInputDialog dialog(owner());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  dialog.setTextValue(defaultText);
  dialog.setOkButtonText(QString::fromUtf8("确定"));
  dialog.setCancelButtonText(QString::fromUtf8("取消"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<QString> DialogInteraction::openFileName(const FileRequest& request) {
  return runFileDialog(owner(), request, false);
}

std::optional<QString> DialogInteraction::saveFileName(const FileRequest& request) {
  return runFileDialog(owner(), request, true);
}

}  // namespace parvel
