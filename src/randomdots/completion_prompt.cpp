/*
 * Shows the closing question and then the command-line banner.
 */
#include "completion_prompt.h"

namespace parvel {

void AskToShowWholeDrawing(cad::CadConnection& cad, Interaction& ui) {
  MessageRequest question;
  question.text = QStringLiteral("网点已创建完毕！要显示全部图形吗？");
  question.title = QStringLiteral("网点创建完毕！");
  question.icon = MessageIcon::Information;
  question.buttons = MessageButtons::OkCancel;
  // Cancel leaves the view as it is; the banner is shown either way.
  if (ui.message(question) == MessageAnswer::Ok) cad.ZoomToDrawing();
  cad.ShowBanner();
}

}  // namespace parvel
