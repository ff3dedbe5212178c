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
  Utility* utility() const { return utility_; }
  ModelSpace* modelSpace() const { return modelSpace_; }

  const CadPoint& startPoint() const { return startPoint_; }
  void setStartPoint(const CadPoint& p) { startPoint_ = p; }
  void clearStartPoint() { startPoint_ = {}; }
  const Entity& lastDot() const { return lastDot_; }
  void setLastDot(const Entity& e) { lastDot_ = e; }

  static QString bannerText();

 private:
  Application* app_ = nullptr;
  long long hwnd_ = 0;
  Utility* utility_ = nullptr;
  ModelSpace* modelSpace_ = nullptr;
  CadPoint startPoint_;
  Entity lastDot_;
};

}  // namespace parvel::cad
