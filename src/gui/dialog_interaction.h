#pragma once
// The interaction interface answered by real Qt dialogs.
#include <QPointer>
#include <QWidget>

#include "common/interaction.h"

namespace parvel {

class DialogInteraction : public Interaction {
 public:
  // `parent` is the fallback owner of the dialogs; while another window of
  // the program is active (a design window staying on top) the dialog is
  // owned by that window, so it never opens underneath it.
  explicit DialogInteraction(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  MessageAnswer message(const MessageRequest& request) override;
  std::optional<QString> inputText(const QString& prompt, const QString& title,
                                   const QString& defaultText) override;
  std::optional<QString> openFileName(const FileRequest& request) override;
  std::optional<QString> saveFileName(const FileRequest& request) override;

 private:
  QWidget* owner() const;
  QPointer<QWidget> parent_;
};

}  // namespace parvel
