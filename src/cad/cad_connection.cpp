#include "cad_connection.h"

#include <algorithm>

namespace parvel::cad {

bool CadConnection::ConnectCad(Interaction& ui, const Launcher& launcher) {
  Release();
  Application* app = launcher ? launcher() : nullptr;
  if (!app) {
    ui.message({QStringLiteral("CAD程序打开失败,请确认你的电脑中是否安装有2004以上版本的CAD!!"),
                QStringLiteral("Parvel"), MessageIcon::Error, MessageButtons::Ok, false});
    return false;
  }
  app_ = app;
  app_->setVisible(false);
  Document* doc = app_->ActiveDocument();
  if (!doc) doc = app_->documents()->Add();
  utility_ = doc->utility();
  modelSpace_ = doc->modelSpace();
  app_->setVisible(true);
  hwnd_ = app_->HWND();
  app_->setWindowState(3);
  BringCadToFront();
  return true;
}

void CadConnection::RefreshCadConnection() {
  if (!app_) return;
  // The designer may have closed every drawing since; draw into a new one then.
  Document* doc = app_->ActiveDocument();
  if (!doc) doc = app_->documents()->Add();
  doc->SendCommand(QStringLiteral("re\r"));
  doc = app_->ActiveDocument();
  if (!doc) return;
  utility_ = doc->utility();
  modelSpace_ = doc->modelSpace();
  // The last dot may belong to a drawing closed since; never hand that out.
  const auto& docs = app_->allDocuments();
  if (!lastDot_.isNull() && std::none_of(docs.begin(), docs.end(), [&](const auto& d) {
        return &d->drawing() == lastDot_.drawing();
      }))
    lastDot_ = Entity();
}

bool CadConnection::PickStartPoint(const QString& prompt) {
  if (!app_ || !utility_) return false;
  BringCadToFront();
  const std::optional<CadPoint> p = utility_->GetPoint(prompt);
  if (!p) return false;
  startPoint_ = *p;
  return true;
}

void CadConnection::ShowBanner() {
  if (!app_ || !utility_) return;
  utility_->Prompt(bannerText());
  if (Document* doc = app_->ActiveDocument()) doc->SendCommand(QString());
}

void CadConnection::ZoomToDrawing() {
  if (app_) app_->ZoomExtents();
}

void CadConnection::BringCadToFront() {
  if (app_ && app_->host()) app_->host()->bringToFront();
}

void CadConnection::Release() {
  app_ = nullptr;
  hwnd_ = 0;
  utility_ = nullptr;
  modelSpace_ = nullptr;
  lastDot_ = Entity();
}

QString CadConnection::bannerText() {
  return QStringLiteral("Parvel 导光板网点设计：网点已绘制完成，感谢使用。");
}

}  // namespace parvel::cad
