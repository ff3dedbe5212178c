#pragma once
// The Qt window of the design manager: every control at the place the model
// gives it, the records grid and the summary grid as table views over the
// models' grids, the date boxes, the splitter bar, and the print preview.
// The window is an ordinary one that stays on top; closing it destroys it.
#include <QDateEdit>
#include <QHash>
#include <QWidget>
#include <memory>

#include "layout/design_context.h"
#include "records/design_manager_window.h"

class QComboBox;
class QTableView;

namespace parvel {
class GridTableModel;
}

namespace parvel::records {

class RecordsGridView;

class DesignManagerDialog : public QWidget {
  Q_OBJECT
 public:
  DesignManagerDialog(DesignContext& context, QWidget* parent = nullptr);
  ~DesignManagerDialog() override;

  DesignManagerWindow& model() { return *model_; }
  RecordsGridView* recordsView() const { return recordsView_; }
  QTableView* summaryView() const { return summaryView_; }
  QWidget* widget(const QString& name) const { return widgets_.value(name); }

  // The combined query, as "数据查寻" opens it (modal).
  void openQuery();
  // The size the window is created with.
  QSize sizeHint() const override { return QSize(612, 450); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyGeometry();
  void syncControl(const QString& name);
  void syncSummary();
  void showSummaryMenu(const QPoint& globalPos);
  void print(const GridModel& grid);

  DesignContext& context_;
  std::unique_ptr<DesignManagerWindow> model_;
  QHash<QString, QWidget*> widgets_;
  RecordsGridView* recordsView_ = nullptr;
  QTableView* summaryView_ = nullptr;
  GridTableModel* summaryModel_ = nullptr;
  QDateEdit* startDate_ = nullptr;
  QDateEdit* endDate_ = nullptr;
  QComboBox* products_ = nullptr;
  bool syncing_ = false;
};

}  // namespace parvel::records

namespace parvel {
// Factory for the main window's table of design windows.
QWidget* createDesignManagerWindow(DesignContext& context, QWidget* parent);
}  // namespace parvel
