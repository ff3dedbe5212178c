#pragma once
// The process's one connection to the CAD application: the application, the
// active document's Utility and ModelSpace, the last start point and the last
// dot entity drawn.
#include <QString>
#include <functional>

#include "automation.h"
#include "common/interaction.h"

namespace parvel::cad {

class CadConnection {
 public:
  // Attaches to the running CAD application or starts one; returns null when
  // neither works.
  using Launcher = std::function<Application*()>;

  bool ConnectCad(Interaction& ui, const Launcher& launcher);
  void RefreshCadConnection();
  // Brings the CAD window forward and asks for the start point; false (and no
  // point kept) when the prompt was cancelled.
  bool PickStartPoint(const QString& prompt);
  void ShowBanner();
  void ZoomToDrawing();
  void BringCadToFront();
  void Release();

  Application* application() const { return app_; }
  long long windowHandle() const { return hwnd_; }
  // The objects fetched last; null once their drawing has been closed (the
  // designer may close it from the main window or the CAD window at any time).
  Utility* utility() const;
  ModelSpace* modelSpace() const;

  const CadPoint& startPoint() const { return startPoint_; }
  void setStartPoint(const CadPoint& p) { startPoint_ = p; }
  void clearStartPoint() { startPoint_ = {}; }
  // Null once its drawing has been closed.
  Entity lastDot() const;
  void setLastDot(const Entity& e) { lastDot_ = e; }

  static QString bannerText();

 private:
  Document* fetchedDocument() const;
  bool isOpen(const Drawing* drawing) const;

  Application* app_ = nullptr;
  long long hwnd_ = 0;
  Document* doc_ = nullptr;  // whose Utility and ModelSpace were fetched last
  CadPoint startPoint_;
  Entity lastDot_;
};

}  // namespace parvel::cad
