/*
 * Checks DialogInteraction's modal dialogs from inside their own event loops. A zero-delay timer
 * fires once the dialog is the active modal widget, records its button texts and then presses a
 * button or rejects the dialog. Message boxes must show Chinese captions for each button set and
 * return the answer of the button pressed. Once Qt's translations are installed, the file dialog
 * must show a Chinese Cancel and return no path when rejected.
 */
#include "gui/dialog_interaction.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "gui/qt_translations.h"

using namespace parvel;

namespace {
// Presses the button with `text` on the message box once it is up.
void pressLater(const QString& text, QStringList* seen) {
  // A zero-delay timer only fires once the box's own modal loop is spinning, so it has to be
  // scheduled before message is called.
  QTimer::singleShot(0, [text, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // All captions are recorded before any click, because clicking closes the box.
    for (QAbstractButton* b : box->buttons()) *seen << b->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == text) b->click();
  });
}
}  // namespace

TEST(DialogInteraction, MessageBoxesShowChineseButtonsAndAnswerTheOnePressed) {
  struct Case {
    MessageButtons buttons;
    QString press;
    QStringList shown;
    MessageAnswer answer;
  };
  const Case cases[] = {
      {MessageButtons::Ok, "确定", {"确定"}, MessageAnswer::Ok},
      {MessageButtons::OkCancel, "取消", {"确定", "取消"}, MessageAnswer::Cancel},
      {MessageButtons::YesNo, "否", {"是", "否"}, MessageAnswer::No},
      {MessageButtons::YesNoCancel, "是", {"是", "否", "取消"}, MessageAnswer::Yes},
  };
  DialogInteraction ui;
  for (const Case& c : cases) {
    QStringList seen;
    pressLater(c.press, &seen);
    const MessageAnswer answer =
        ui.message({"要继续吗？", "Parvel", MessageIcon::Question, c.buttons, true});
    EXPECT_EQ(answer, c.answer) << c.press.toStdString();
    // Both lists are sorted so the check does not depend on the platform's button order.
    seen.sort();
    QStringList expected = c.shown;
    expected.sort();
    EXPECT_EQ(seen, expected);
  }
}

// Qt's own buttons follow the program's language once the translations are in.
TEST(DialogInteraction, FileDialogsSpeakChinese) {
  std::unique_ptr<QTranslator> translations(installQtTranslations(*qApp));
  ASSERT_NE(translations, nullptr) << "Qt's Chinese translations are not installed";
  QStringList seen;
  QTimer::singleShot(0, [&seen] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) seen << b->text();
    dialog->reject();
  });
  DialogInteraction ui;
  // The rejected dialog yields no file name, and the list of button texts gathered by the timer
  // shows which language Qt used.
  EXPECT_EQ(ui.openFileName({"导入表格", "CSV文件 (*.csv)", "csv", {}}), std::nullopt);
  EXPECT_TRUE(seen.contains("取消")) << seen.join(' ').toStdString();
  EXPECT_FALSE(seen.contains("Cancel"));
}
