#pragma once
// DesignManagerWindow "网点设计管理" without widgets: the records grid above,
// the summary panel below, the buttons and menus around them, and the rules
// that lay them out when the window is resized or its splitter dragged.
#include <QDateTime>
#include <QRect>
#include <functional>

#include "common/form_model.h"
#include "common/grid/grid_csv.h"
#include "common/interaction.h"
#include "records_grid.h"
#include "summary_panel.h"
#include "table_routines.h"

namespace parvel::records {

// "表格2右键菜单", the summary grid's menu.
enum class SummaryMenuItem { DeleteRecord, Export, Print };
struct SummaryMenuEntry {
  QString text;
  std::optional<SummaryMenuItem> item;
};
QString summaryMenuCaption();
const std::vector<SummaryMenuEntry>& summaryMenuEntries();

// Print settings of the summary grid: margins in points (1/72 inch).
inline constexpr double kSummaryLeftMargin = 100;
inline constexpr double kSummaryRightMargin = 10;

class DesignManagerWindow : public FormModel {
 public:
  static inline const QString kRecordsGrid = QStringLiteral("高级表格1");
  static inline const QString kSummaryGrid = QStringLiteral("高级表格2");
  static inline const QString kQueryButton = QStringLiteral("超级按钮1");
  static inline const QString kSplitter = QStringLiteral("分隔条1");
  static inline const QString kStartDate = QStringLiteral("日期框1");
  static inline const QString kEndDate = QStringLiteral("日期框2");
  static inline const QString kProducts = QStringLiteral("组合框1");
  static constexpr int kMinimumWidth = 612;
  static constexpr int kMinimumHeight = 392;

  DesignManagerWindow(DesignDatabase& db, Interaction& ui);

  RecordsGrid& records() { return records_; }
  SummaryPanel& summary() { return summary_; }

  // The creation sequence; `now` is the date boxes' current date and time.
  void create(const QDateTime& now);

  // The window's outer size changed.
  void resized(int width, int height);
  // The splitter's top edge was dragged from `oldTop` to `newTop`.
  void splitterDragged(int oldTop, int newTop);
  int wantedRecordsHeight() const { return wantedHeight_; }
  QSize size() const { return size_; }

  // Menu entries and the commands on the summary grid.
  void recordsMenu(RecordsMenuItem item);
  void summaryMenu(SummaryMenuItem item);
  // Export of either grid, refused for a grid without records.
  CsvOutcome exportRecords();
  CsvOutcome importRecords();
  CsvOutcome exportSummary();
  void printSummary();

  // The window sets these: the print preview of the summary grid, and the
  // combined query as a modal dialog (stay-on-top lifted meanwhile).
  std::function<void(const GridModel& grid)> onPrint;
  std::function<void()> onOpenQuery;
  std::function<void(bool onTop)> onStayOnTop;
  // The window moved or resized controls.
  std::function<void()> onLayout;

  // A grid counts as empty when its first record's first cell is empty or
  // reads "合计".
  static bool gridIsEmpty(const GridModel& grid);

 protected:
  void clicked(const QString& name) override;

 private:
  void layout();
  void place(const QString& name, const QRect& geometry);
  QRect at(const QString& name) const { return control(name).geometry; }
  bool refuseEmpty(const GridModel& grid);

  DesignDatabase& db_;
  Interaction& ui_;
  RecordsGrid records_;
  SummaryPanel summary_{records_};
  QSize size_;
  int wantedHeight_ = 0;
};

}  // namespace parvel::records
