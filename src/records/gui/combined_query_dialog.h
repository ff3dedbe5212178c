#pragma once
// The Qt dialog of the combined query: the tab control with its controls at
// their places, the condition list, and the display of results driven by a
// timer in short slices, so the dialog answers "中止显示" while rows are
// copied (widgets are only ever touched on this, the GUI thread).
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <memory>

#include "records/combined_query_window.h"

class QDateEdit;
class QProgressBar;
class QTabWidget;
class QTreeWidget;

namespace parvel::records {

class CombinedQueryDialog : public QDialog {
  Q_OBJECT
 public:
  CombinedQueryDialog(DesignDatabase& db, Interaction& ui, RecordsGrid& records, SummaryPanel& summary,
                      QWidget* parent = nullptr);
  ~CombinedQueryDialog() override;

  CombinedQueryWindow& model() { return *model_; }
  QWidget* widget(const QString& name) const { return widgets_.value(name); }
  QProgressBar* progressBar() const { return progress_; }
  // The longest time one slice of the display kept the GUI thread busy.
  qint64 longestSliceMs() const { return longestSlice_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void syncControl(const QString& name);
  void syncConditions();
  void displaySlice();

  std::unique_ptr<CombinedQueryWindow> model_;
  QHash<QString, QWidget*> widgets_;
  QTabWidget* tabs_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QDateEdit* date_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer displayTimer_;
  qint64 longestSlice_ = 0;
  bool syncing_ = false;
};

}  // namespace parvel::records
