/*
 * Keeps the process's single link to an Application and the document whose Utility and ModelSpace
 * were handed out last. Each access checks that document and the last dot's drawing against the
 * application's current list, because drawings may close at any time. ConnectCad must succeed
 * first; before that every call does nothing or returns null.
 */
#include "cad_connection.h"

#include <algorithm>

#include "drawing.h"

namespace parvel::cad {

bool CadConnection::ConnectCad(Interaction& ui, const Launcher& launcher) {
  // Clears the old state first, so a failed launch leaves nothing stale.
  Release();
  Application* app = launcher ? launcher() : nullptr;
  if (!app) {
    ui.message({QStringLiteral("CAD程序打开失败,请确认你的电脑中是否安装有2004以上版本的CAD!!"),
                QStringLiteral("Parvel"), MessageIcon::Error, MessageButtons::Ok, false});
    return false;
  }
  app_ = app;
  // Kept hidden while a document is fetched or created, then shown maximised (state 3).
  app_->setVisible(false);
  Document* doc = app_->ActiveDocument();
  if (!doc) doc = app_->documents()->Add();
  doc_ = doc;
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
  // The active document is read again after the command, and doc_ is kept when there is none.
  doc->SendCommand(QStringLiteral("re\r"));
  doc = app_->ActiveDocument();
  if (!doc) return;
  doc_ = doc;
  if (!isOpen(lastDot_.drawing())) lastDot_ = Entity();
}

Document* CadConnection::fetchedDocument() const {
  if (!app_ || !doc_) return nullptr;
  const auto& docs = app_->allDocuments();
  // Pointers are only compared, so a closed, freed document is never dereferenced.
  return std::any_of(docs.begin(), docs.end(), [&](const auto& d) { return d.get() == doc_; }) ? doc_
                                                                                              : nullptr;
}

bool CadConnection::isOpen(const Drawing* drawing) const {
  if (!app_ || !drawing) return false;
  const auto& docs = app_->allDocuments();
  return std::any_of(docs.begin(), docs.end(), [&](const auto& d) { return &d->drawing() == drawing; });
}

Utility* CadConnection::utility() const {
  Document* doc = fetchedDocument();
  return doc ? doc->utility() : nullptr;
}

ModelSpace* CadConnection::modelSpace() const {
  Document* doc = fetchedDocument();
  return doc ? doc->modelSpace() : nullptr;
}

Entity CadConnection::lastDot() const {
  // A drawing opened since may sit where the closed one was: the id must fit it too.
  if (!isOpen(lastDot_.drawing()) || lastDot_.id() >= lastDot_.drawing()->count()) return {};
  return lastDot_;
}

bool CadConnection::PickStartPoint(const QString& prompt) {
  Utility* utility = this->utility();
  if (!utility) return false;
  BringCadToFront();
  const std::optional<CadPoint> p = utility->GetPoint(prompt);
  // On a cancel the previous start point is kept.
  if (!p) return false;
  startPoint_ = *p;
  return true;
}

void CadConnection::ShowBanner() {
  Utility* utility = this->utility();
  if (!utility) return;
  utility->Prompt(bannerText());
  // Empty text runs no command, because SendCommand skips empty lines.
  if (Document* doc = app_->ActiveDocument()) doc->SendCommand(QString());
}

void CadConnection::ZoomToDrawing() {
  if (app_) app_->ZoomExtents();
}

void CadConnection::BringCadToFront() {
  if (app_ && app_->host()) app_->host()->bringToFront();
}

void CadConnection::Release() {
  // Only forgets the pointers and the last dot; nothing is closed, and the start point stays.
  app_ = nullptr;
  hwnd_ = 0;
  doc_ = nullptr;
  lastDot_ = Entity();
}

QString CadConnection::bannerText() {
  return QStringLiteral("Parvel 导光板网点设计 —— 布点参数、网点图形与设计记录，一处完成。");
}

}  // namespace parvel::cad
