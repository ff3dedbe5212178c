#pragma once
// How a drawing design command ends, shared by every layout window: the
// completion question when the run added dots, otherwise a warning that says
// why none were drawn (telling the designer "created" for an empty run would
// report a failure as success). "Drew no dot" means the model space holds as
// many entities after the run as before it; the batch tool uses the same test.
#include <QString>
#include <cstddef>

#include "cad/cad_connection.h"
#include "layout/design_context.h"

namespace parvel {

inline const QString kNoDotWarningPrefix = QStringLiteral("未生成任何网点：");
inline const QString kNoDotWarningTitle = QStringLiteral("未生成网点");

inline std::size_t drawingEntityCount(const cad::CadConnection& cad) {
  return cad.modelSpace() ? cad.modelSpace()->Count() : 0;
}

// Asks the completion question (or shows the no-dot warning), then the banner.
inline void finishDesignRun(DesignContext& context, std::size_t entitiesBefore,
                            const QString& whyNoDot) {
  if (drawingEntityCount(context.cad) > entitiesBefore) {
    MessageRequest question;
    question.text = QStringLiteral("网点已创建完毕！要显示全部图形吗？");
    question.title = QStringLiteral("网点创建完毕！");
    question.icon = MessageIcon::Information;
    question.buttons = MessageButtons::OkCancel;
    question.systemModal = true;
    if (context.ui.message(question) == MessageAnswer::Ok) context.cad.ZoomToDrawing();
  } else {
    MessageRequest warning;
    warning.text = kNoDotWarningPrefix +
                   (whyNoDot.isEmpty() ? QStringLiteral("网点区域内放不下任何网点。") : whyNoDot);
    warning.title = kNoDotWarningTitle;
    warning.icon = MessageIcon::Warning;
    warning.buttons = MessageButtons::Ok;
    warning.systemModal = true;
    context.ui.message(warning);
  }
  context.cad.ShowBanner();
}

}  // namespace parvel
