#pragma once
// CombinedQueryWindow "综合条件查寻" without widgets: a list of conditions on
// the fields of Mdots, the query over the table's rows, and the display of
// the matching records in the design manager's summary grid.
//
// The display is a job of many small steps: whoever drives it (a timer of
// the window, or the batch tool's loop) calls displayStep() until it
// returns false, so the window stays responsive and "中止显示" can stop it
// between two rows.
#include <QDate>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/form_model.h"
#include "common/interaction.h"
#include "records_grid.h"
#include "summary_panel.h"
#include "table_routines.h"

namespace parvel::records {

struct ShownCondition {
  QString field, op, value, relation;
  bool operator==(const ShownCondition&) const = default;
};

struct QueryCondition {
  int field = 0;       // position in the table (1 = 模具编号)
  int op = 0;          // 1-based place in the field type's operator list
  bool conjunctive = true;  // "与"; false for "或"
  QDate date;          // date fields
  qint64 whole = 0;    // number fields
  QString text;        // text fields
};

// Operators offered for a field type.
QStringList operatorsForFieldType(int type);

// Whether one stored value meets a condition (the field's type decides how).
bool conditionHolds(const QueryCondition& condition, int fieldType, const QVariant& value);

class CombinedQueryWindow : public FormModel {
 public:
  static inline const QString kDatabaseCombo = QStringLiteral("组合框_查询库");
  static inline const QString kFieldCombo = QStringLiteral("组合框_查询字段");
  static inline const QString kOperatorCombo = QStringLiteral("组合框_查询条件");
  static inline const QString kValueEdit = QStringLiteral("编辑框_查询条件");
  static inline const QString kValueDate = QStringLiteral("日期框_查询条件");
  static inline const QString kRelationCombo = QStringLiteral("组合框_查询条件与或");
  static inline const QString kAdd = QStringLiteral("按钮_查询条件添加");
  static inline const QString kDelete = QStringLiteral("按钮_查询条件删除");
  static inline const QString kRun = QStringLiteral("按钮_查询");
  static inline const QString kStop = QStringLiteral("停止");
  static inline const QString kResultLabel = QStringLiteral("结果标签");
  static inline const QString kProgressLabel = QStringLiteral("进度标签");
  static inline const QString kConditionList = QStringLiteral("超级列表框_查询条件");
  static constexpr int kProgressMaximum = 10000;

  CombinedQueryWindow(DesignDatabase& db, Interaction& ui, RecordsGrid& records, SummaryPanel& summary);

  // The creation event.
  void create();

  // 日期框_查询条件.
  const QDate& valueDate() const { return valueDate_; }
  void setValueDate(const QDate& date) { valueDate_ = date; }

  // The condition list and its selected row (-1 none).
  const std::vector<ShownCondition>& conditions() const { return shown_; }
  void selectCondition(int row) { selectedCondition_ = row; }
  int selectedCondition() const { return selectedCondition_; }

  // Results of the last query: matching row positions (1-based) and the
  // table's row count.
  const std::vector<int>& results() const { return results_; }
  int total() const { return total_; }

  bool displayRunning() const { return displaying_; }
  int progress() const { return progress_; }
  // Copies up to `rows` more results; false when the display has ended.
  bool displayStep(int rows);
  void stopDisplay();
  // Runs a started display to its end (the batch tool).
  void runDisplayToEnd();

  // The clock of the timing text, in milliseconds.
  std::function<qint64()> clock;
  // A display has started; its driver calls displayStep() from now on.
  std::function<void()> onDisplayStarted;
  std::function<void()> onConditionsChanged;

 protected:
  void selectionChanged(const QString& name) override;
  void clicked(const QString& name) override;

 private:
  void fillFieldList();
  void fieldSelected();
  void addCondition();
  void deleteCondition();
  void runQuery();
  void startDisplay();
  void endDisplay(bool stopped);

  DesignDatabase& db_;
  Interaction& ui_;
  RecordsGrid& records_;
  SummaryPanel& summary_;
  QDate valueDate_ = QDate::currentDate();
  std::vector<ShownCondition> shown_;
  std::vector<QueryCondition> query_;
  int selectedCondition_ = -1;
  std::vector<int> results_;
  int total_ = 0;
  bool displaying_ = false;
  size_t displayed_ = 0;
  int progress_ = 0;
};

}  // namespace parvel::records
