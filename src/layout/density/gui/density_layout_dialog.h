#pragma once
// The Qt window of the laser and smart layout models: the design window
// frame plus the zone table grid with its right-button menu, the shape
// picture, the grey or black random-coefficient label, the left-button
// release of the LED and zone fields, and the stay-on-top lift while a table
// dialog is open.
#include <QMenu>
#include <QProgressDialog>
#include <QTableWidget>

#include "gui/design_window.h"
#include "layout/density/density_layout_form.h"

namespace parvel {

class GridWidgetBinding;
class FieldPreviewWindow;
class LuminanceView;

inline const QString kFieldPreviewItem = QStringLiteral("目标分布预览...");
inline const QString kLuminanceItem = QStringLiteral("亮度预测...");

class DensityLayoutDialog : public DesignWindow {
  Q_OBJECT
 public:
  // `tablePlace` is the grid's place inside the group the model puts it in;
  // `size` the window's fixed size.
  DensityLayoutDialog(std::unique_ptr<DensityLayoutForm> model, const QRect& tablePlace,
                      const QSize& size, DesignContext& context, QWidget* parent = nullptr);
  ~DensityLayoutDialog() override;

  DensityLayoutForm& form() { return static_cast<DensityLayoutForm&>(model()); }
  QTableWidget* grid() const { return grid_; }

  // The grid's menu "表格编辑"; its actions run on the model, and its last
  // item opens the preview of the target field.
  QMenu* createGridMenu(QWidget* parent);

  // The preview beside the window, made on first use; null before.
  FieldPreviewWindow* preview() const { return preview_; }
  void showPreview();
  // The predicted luminance beside the window (and its preview), made on
  // first use; null before.
  LuminanceView* luminance() const { return luminance_; }
  void showLuminance();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void controlChanged(const QString& name);
  void setStayOnTop(bool onTop);
  // The placement's progress in the drawing window, with a cancel button
  // while the plan is made; false when the designer cancelled.
  bool showProgress(double done, bool cancellable);

  QTableWidget* grid_ = nullptr;
  GridWidgetBinding* binding_ = nullptr;
  FieldPreviewWindow* preview_ = nullptr;
  LuminanceView* luminance_ = nullptr;
  QProgressDialog* progress_ = nullptr;
};

// Factories for the main window's table of design windows.
QWidget* createLaserRandomLayoutWindow(DesignContext& context, QWidget* parent);
QWidget* createSmartLayoutWindow(DesignContext& context, QWidget* parent);

}  // namespace parvel
