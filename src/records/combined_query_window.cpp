/*
 * Queries table Mdots with conditions the designer adds one by one. The fields offered are the
 * table's fields after the first, and a field's type picks its operators and whether a text or a
 * date is entered. Each condition is kept twice, as shown text and as a typed QueryCondition, in
 * vectors sharing their indices. runQuery tests every row and keeps the 1-based numbers of the
 * matches. If the designer agrees, a display hands those numbers to the summary panel step by step
 * until it ends or is stopped.
 */
#include "combined_query_window.h"

#include <cmath>

#include "common/numbers.h"
#include "date_text.h"

namespace parvel::records {
namespace {

enum class Kind { Text, Number, Date, Other };

// Sorts the table engine's field type codes into the kinds this window handles; any code not
// listed, including the 0 used when no type could be read, is Other.
Kind kindOf(int type) {
  switch (type) {
    case 130: case 200: case 201: case 202: case 203:
      return Kind::Text;
    case 2: case 3: case 4: case 5: case 14: case 18: case 19: case 20: case 21: case 131:
      return Kind::Number;
    case 7: case 133: case 134: case 135:
      return Kind::Date;
    default:
      return Kind::Other;
  }
}

// A day as one number with the digits year, month, day: the zero date gives 18991230. Differences
// keep the order of days and are zero only for the same day, but their size is not a count of
// days.
qint64 dayNumber(const QDate& day) {
  return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}

// The zero date stands for an empty date field, as the grid shows it.
const QDate kZeroDate(1899, 12, 30);

QString dayText(const QDate& day) {
  return QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
}

}  // namespace

// The operators are listed in the order of the 1-based codes conditionHolds tests; Other gets an
// empty list, which leaves the operator combo with nothing selected.
QStringList operatorsForFieldType(int type) {
  switch (kindOf(type)) {
    case Kind::Text:
      return {QStringLiteral("近似等于"), QStringLiteral("绝对等于"), QStringLiteral("不等于")};
    case Kind::Number:
      return {QStringLiteral("等于"), QStringLiteral("大于"), QStringLiteral("小于"),
              QStringLiteral("小于等于"), QStringLiteral("大于等于")};
    case Kind::Date:
      return {QStringLiteral("当天"), QStringLiteral("在此之前"), QStringLiteral("在此之后"),
              QStringLiteral("小于等于当天"), QStringLiteral("大于等于当天")};
    case Kind::Other:
      break;
  }
  return {};
}

bool conditionHolds(const QueryCondition& c, int fieldType, const QVariant& value) {
  switch (kindOf(fieldType)) {
    case Kind::Date: {
      // The difference's sign compares the stored day with the condition's: op 2 (在此之前) holds when
      // it is negative, the stored day coming first.
      const qint64 d = storedDayNumber(value, dayNumber(kZeroDate)) - dayNumber(c.date);
      switch (c.op) {
        case 1: return d == 0;
        case 2: return d < 0;
        case 3: return d > 0;
        case 4: return d <= 0;
        case 5: return d >= 0;
        default: return false;
      }
    }
    case Kind::Number: {
      // The difference is truncated toward zero, so for whole 5 any value strictly between 4 and 6
      // is equal: 5.7 gives trunc(0.7) = 0 and 4.5 gives -0, also equal to 0. 大于 then needs at
      // least 6 and 小于 at most 4.
      const double difference = value.toDouble() - double(c.whole);
      const double d = std::trunc(difference);
      switch (c.op) {
        case 1: return d == 0;
        case 2: return d > 0;
        case 3: return d < 0;
        case 4: return d <= 0;
        case 5: return d >= 0;
        default: return false;
      }
    }
    default: {
      // Text and Other fields compare as text: null reads as empty, a double goes through toText,
      // and 近似等于 (op 1) is a case-sensitive substring test.
      const QString text = value.isNull() ? QString()
                           : value.typeId() == QMetaType::Double ? toText(value.toDouble())
                                                                 : value.toString();
      switch (c.op) {
        case 1: return text.contains(c.text, Qt::CaseSensitive);
        case 2: return text == c.text;
        case 3: return text != c.text;
        default: return false;
      }
    }
  }
}

// Lays out the fixed controls. The database combo stays on its first entry, disabled. The date
// value starts hidden almost on top of the text value; fieldSelected swaps the two.
CombinedQueryWindow::CombinedQueryWindow(DesignDatabase& db, Interaction& ui, RecordsGrid& records,
                                         SummaryPanel& summary)
    : FormModel(QStringLiteral("综合条件查寻")), db_(db), ui_(ui), records_(records), summary_(summary) {
  auto placed = [](Control& c, int x, int y, int w, int h) -> Control& {
    c.geometry = QRect(x, y, w, h);
    return c;
  };
  placed(addLabel(QStringLiteral("标签1"), QStringLiteral("待查询库：")), 16, 27, 64, 24);
  placed(addCombo(kDatabaseCombo, {},
                  {QStringLiteral("模具承制"), QStringLiteral("胶件出货"), QStringLiteral("货款回收"),
                   QStringLiteral("模具外发")},
                  0),
         80, 31, 128, 20)
      .enabled = false;
  placed(addButton(kDelete, QStringLiteral("删除")), 509, 30, 48, 24);
  placed(addLabel(QStringLiteral("标签2"), QStringLiteral("查询条件：")), 16, 62, 64, 24);
  placed(addCombo(kFieldCombo, {}, {}, -1), 80, 66, 128, 20);
  placed(addCombo(kOperatorCombo, {}, {}, -1), 219, 66, 100, 20);
  placed(addEdit(kValueEdit, {}, {}), 329, 65, 128, 20);
  placed(addEdit(kValueDate, {}, {}), 331, 63, 128, 24).visible = false;
  placed(addCombo(kRelationCombo, {}, {QStringLiteral("与"), QStringLiteral("或")}, 0), 464, 65, 40, 20);
  placed(addButton(kAdd, QStringLiteral("添加")), 509, 62, 48, 24);
  Control list;
  list.name = kConditionList;
  list.kind = ControlKind::Grid;
  placed(add(list), 8, 102, 552, 168);
  placed(addLabel(kResultLabel, QStringLiteral("结果:")), 10, 283, 160, 24);
  placed(addButton(kRun, QStringLiteral("综合查询")), 202, 278, 136, 32);
  placed(addButton(kStop, QStringLiteral("中止显示")), 354, 278, 88, 32);
  placed(addLabel(kProgressLabel, QStringLiteral("进度")), 458, 286, 80, 16);
}

// Clears conditions, results and the selected condition before the field list is refilled, then
// tells the bound view the list changed.
void CombinedQueryWindow::create() {
  select(kDatabaseCombo, 0);
  shown_.clear();
  query_.clear();
  results_.clear();
  total_ = 0;
  selectedCondition_ = -1;
  fillFieldList();
  mutableControl(kFieldCombo).selected = -1;
  select(kFieldCombo, 0);
  if (onConditionsChanged) onConditionsChanged();
}

void CombinedQueryWindow::fillFieldList() {
  QStringList names;
  if (OpenTable(db_, QStringLiteral("Mdots"), ui_))
    for (int f = 1; f < db_.记录集.fieldCount(); ++f) names << db_.记录集.fieldName(f);
  CloseTable(db_);
  Control& c = mutableControl(kFieldCombo);
  c.items = names;
  c.selected = -1;
  changed(kFieldCombo);
}

void CombinedQueryWindow::selectionChanged(const QString& name) {
  if (name == kFieldCombo) fieldSelected();
}

void CombinedQueryWindow::fieldSelected() {
  int type = 0;
  if (OpenTable(db_, QStringLiteral("Mdots"), ui_))
    type = db_.记录集.fieldType(text(kFieldCombo).isEmpty() ? -1 : selected(kFieldCombo) + 1);
  CloseTable(db_);
  const bool date = kindOf(type) == Kind::Date;
  setVisible(kValueEdit, !date);
  setVisible(kValueDate, date);
  Control& ops = mutableControl(kOperatorCombo);
  ops.items = operatorsForFieldType(type);
  ops.selected = ops.items.isEmpty() ? -1 : 0;
  changed(kOperatorCombo);
}

void CombinedQueryWindow::clicked(const QString& name) {
  if (name == kAdd) addCondition();
  else if (name == kDelete) deleteCondition();
  else if (name == kRun) runQuery();
  else if (name == kStop) stopDisplay();
}

void CombinedQueryWindow::addCondition() {
  const bool editShown = visible(kValueEdit);
  // Only the text edit is checked for emptiness; a date condition takes valueDate_ as it stands.
  if (editShown && text(kValueEdit).isEmpty()) {
    ui_.message({QStringLiteral("请输入有效查询条件"), QStringLiteral("警告"), MessageIcon::None,
                 MessageButtons::Ok, false});
    return;
  }
  const int fieldIndex = selected(kFieldCombo);
  const QStringList& fields = control(kFieldCombo).items;
  if (fieldIndex < 0 || fieldIndex >= fields.size()) return;
  ShownCondition shown;
  shown.field = fields[fieldIndex];
  const Control& ops = control(kOperatorCombo);
  shown.op = ops.selected >= 0 && ops.selected < ops.items.size() ? ops.items[ops.selected] : QString();
  shown.value = editShown ? text(kValueEdit) : dayText(valueDate_);
  shown.relation = control(kRelationCombo).items.value(selected(kRelationCombo));
  // Duplicates are found by the shown texts, relation included, so the same test once with 与 and
  // once with 或 is accepted.
  for (const ShownCondition& c : shown_) {
    if (c == shown) {
      ui_.inform(QStringLiteral("有相同条件！"), {}, MessageIcon::Error);
      return;
    }
  }
  QueryCondition q;
  q.field = fieldIndex + 1;
  // The 1-based operator code; with no operator selected it is 0, a code conditionHolds never lets
  // hold.
  q.op = ops.selected + 1;
  q.conjunctive = selected(kRelationCombo) == 0;
  int type = 0;
  if (OpenTable(db_, QStringLiteral("Mdots"), ui_)) type = db_.记录集.fieldType(q.field);
  CloseTable(db_);
  switch (kindOf(type)) {
    case Kind::Date: q.date = valueDate_; break;
    // A number is kept as its whole part: a typed 5.9 is stored as 5.
    case Kind::Number: q.whole = qint64(std::trunc(numberOf(text(kValueEdit)))); break;
    case Kind::Text: q.text = text(kValueEdit); break;
    case Kind::Other: break;
  }
  // Both vectors grow together: deleteCondition erases one index from each, and runQuery finds a
  // condition's column by its offset in query_.
  shown_.push_back(shown);
  query_.push_back(q);
  if (onConditionsChanged) onConditionsChanged();
}

void CombinedQueryWindow::deleteCondition() {
  // Needs a selected row of the list, -1 meaning none; a cancelled confirmation changes nothing.
  if (selectedCondition_ < 0 || selectedCondition_ >= int(shown_.size())) {
    ui_.inform(QStringLiteral("请选择删除"), {}, MessageIcon::Error);
    return;
  }
  const MessageAnswer answer = ui_.message({QStringLiteral("确实要删除此项件条？"), {}, MessageIcon::Question,
                                            MessageButtons::OkCancel, false});
  if (answer != MessageAnswer::Ok) return;
  shown_.erase(shown_.begin() + selectedCondition_);
  query_.erase(query_.begin() + selectedCondition_);
  selectedCondition_ = -1;
  if (onConditionsChanged) onConditionsChanged();
}

void CombinedQueryWindow::runQuery() {
  // The results feed a running display: a new query waits for its end.
  if (displaying_) return;
  const qint64 started = clock ? clock() : 0;
  if (query_.empty()) {
    ui_.message({QStringLiteral("无任何条件可查!"), QStringLiteral("错误"), MessageIcon::None,
                 MessageButtons::Ok, false});
    return;
  }
  std::vector<const QueryCondition*> all, any;
  // The pointers into query_ stay valid because query_ is not changed while the query runs.
  for (const QueryCondition& c : query_) (c.conjunctive ? all : any).push_back(&c);
  if (!OpenTable(db_, QStringLiteral("Mdots"), ui_)) {
    CloseTable(db_);
    ui_.inform(QStringLiteral("打开数据库失败"), {}, MessageIcon::Error);
    return;
  }
  Recordset& rs = db_.记录集;
  const int total = rs.recordCount();
  // Each condition's field, read once for every row.
  std::vector<std::vector<QVariant>> columns(query_.size());
  std::vector<int> types(query_.size());
  for (size_t i = 0; i < query_.size(); ++i) {
    columns[i] = rs.columnValues(query_[i].field);
    types[i] = rs.fieldType(query_[i].field);
  }
  // A condition's offset in query_ is also its index into columns and types.
  auto holds = [&](const QueryCondition* c, int row) {
    const size_t i = size_t(c - query_.data());
    return conditionHolds(*c, types[i], columns[i][size_t(row)]);
  };
  std::vector<int> results;
  for (int k = 0; k < total; ++k) {
    // A row matches when all "与" conditions hold or when one "或" condition
    // holds; a group that is empty decides nothing, so a query of "或"
    // conditions alone finds only the rows that meet one of them.
    bool allHold = !all.empty();
    // Example: with A and B as 与 and C as 或, a row matches when A and B both hold or when C holds.
    for (const QueryCondition* c : all)
      if (!holds(c, k)) {
        allHold = false;
        break;
      }
    bool anyHolds = false;
    if (!allHold)
      for (const QueryCondition* c : any)
        if (holds(c, k)) {
          anyHolds = true;
          break;
        }
    // The matches are 1-based row numbers, while the columns are indexed from 0.
    if (allHold || anyHolds) results.push_back(k + 1);
  }
  CloseTable(db_);
  results_ = std::move(results);
  total_ = total;
  const qint64 elapsed = (clock ? clock() : 0) - started;
  setTextSilently(kResultLabel, QStringLiteral("%1毫秒/%2条记录").arg(elapsed).arg(results_.size()));
  const MessageAnswer answer =
      ui_.message({QStringLiteral("运行时间:%1毫秒\r\n记录条数:%2\r\n结果数:%3\r\n\r\n是否显示所查询数据?")
                       .arg(elapsed)
                       .arg(total_)
                       .arg(results_.size()),
                   QStringLiteral("执行结果"), MessageIcon::None, MessageButtons::OkCancel, false});
  if (answer == MessageAnswer::Ok) startDisplay();
}

void CombinedQueryWindow::startDisplay() {
  // Starts from the first result; displayStep hands the rows over, and Run stays disabled until
  // endDisplay.
  displaying_ = true;
  displayed_ = 0;
  setLabel(kStop, QStringLiteral("中止显示"));
  setEnabled(kStop, true);
  setEnabled(kRun, false);
  setTextSilently(kProgressLabel, QStringLiteral("完成"));
  progress_ = 0;
  summary_.beginDisplay();
  if (onDisplayStarted) onDisplayStarted();
}

bool CombinedQueryWindow::displayStep(int rows) {
  if (!displaying_) return false;
  const size_t n = results_.size();
  // At most `rows` results per call, so a caller can interleave other work; with no results the
  // loop does nothing and the display ends at once.
  for (int i = 0; i < rows && displayed_ < n; ++i) {
    summary_.appendRecord(results_[displayed_]);
    ++displayed_;
    // Widened to 64 bits before the product; e.g. 250 of 1000 results shown gives a quarter of
    // kProgressMaximum.
    progress_ = int(qint64(displayed_) * kProgressMaximum / qint64(n));
  }
  changed(kProgressLabel);
  // True while results remain, so callers keep stepping; the last step ends the display itself.
  if (displayed_ < n) return true;
  endDisplay(false);
  return false;
}

void CombinedQueryWindow::stopDisplay() {
  if (displaying_) endDisplay(true);
}

void CombinedQueryWindow::runDisplayToEnd() {
  // Steps 1024 rows at a time until displayStep reports the end; does nothing when no display
  // runs.
  while (displayStep(1024)) {
  }
}

void CombinedQueryWindow::endDisplay(bool stopped) {
  // A stopped display still ends like a finished one: the rows shown so far
  // with their average, so the designer sees what was reached.
  summary_.finishDisplay();
  displaying_ = false;
  setLabel(kStop, QStringLiteral("显示完成"));
  setEnabled(kStop, false);
  setEnabled(kRun, true);
  setTextSilently(kProgressLabel, stopped ? QStringLiteral("已中止") : QStringLiteral("完成"));
  progress_ = 0;
  changed(kProgressLabel);
}

}  // namespace parvel::records
