#pragma once
// The lower half of the design manager without widgets: the records of a
// date range (all, or those of one product) copied into the summary grid
// 高级表格2, followed by the average row "平均值" of the derived columns.
// The combined query shows its results in the same grid.
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/grid/grid_model.h"
#include "records_grid.h"

namespace parvel::records {

class SummaryPanel {
 public:
  static inline const QString kAllProducts = QStringLiteral("全部显示");
  static inline const QString kAverage = QStringLiteral("平均值");

  explicit SummaryPanel(RecordsGrid& records);

  GridModel& grid() { return grid_; }
  const GridModel& grid() const { return grid_; }
  bool gridVisible() const { return visible_; }

  // 日期框1 and 日期框2, as points in time.
  const QDateTime& startDate() const { return start_; }
  const QDateTime& endDate() const { return end_; }
  // Sets a box without its date-changed event (the window's creation).
  void setDates(const QDateTime& start, const QDateTime& end) {
    start_ = start;
    end_ = end;
  }

  // 组合框1: "全部显示" followed by the group list, and its selection.
  const QStringList& productItems() const { return productItems_; }
  int selectedProduct() const { return selectedProduct_; }

  // Events.
  void startDateChanged(const QDateTime& date);
  void endDateChanged(const QDateTime& date);
  void productPicked(int index);           // the designer picks an item
  void summaryCursorMoved(int row, int column);
  // The right button over the summary grid: true when its menu opens.
  bool menuAvailable() const;
  // "删除本条记录".
  void deleteCursorRow();

  void BuildSummary(const QString& filter);
  void ResetSummaryGrid();
  void RefillGroupList();
  void LocateRecordFromSummary();
  void selectProductSilently(int index) { selectedProduct_ = index; }

  // The display of query results: the empty grid, then one record after the
  // other, then the average row.
  void beginDisplay();
  void appendRecord(int recordRow);
  void finishDisplay();

  // Called when the grid is shown or hidden.
  std::function<void(bool visible)> onVisibilityChanged;

 private:
  // Whether a records-grid date text lies in the range.
  bool inRange(const QString& dateText) const;
  // The empty summary: the records grid's header and kinds, two rows.
  void shapeLikeRecords();
  void copyRecord(int recordRow, int summaryRow, bool withAlignment);
  // Steps common to a summary and a display: the average row and showing.
  void finishWithAverages(int matched);
  void setVisible(bool visible);

  RecordsGrid& records_;
  GridModel grid_;
  bool visible_ = true;
  QDateTime start_;
  QDateTime end_;
  QStringList productItems_{kAllProducts};
  int selectedProduct_ = 0;
  int displayed_ = 0;
};

}  // namespace parvel::records
