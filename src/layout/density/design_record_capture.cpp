/*
 * Stores the smart window's design as one new row of Mdots. kCaptureFields names the columns, and
 * captureValues supplies their texts at the same indices. CaptureDesignRecord compacts the
 * database, opens the table and asks for a name. It then converts each text to its column's type,
 * inserts the row with bound values, and commits or rolls back. The table is closed on every path
 * once it has been opened.
 */
#include "design_record_capture.h"

#include "common/numbers.h"

namespace parvel {

// Order matters: index i here names the column for element i of captureValues' list.
const QStringList kCaptureFields{
    QStringLiteral("模具编号"),   QStringLiteral("产品名称"),   QStringLiteral("制作日期"),
    QStringLiteral("网区总长"),   QStringLiteral("网区总宽"),   QStringLiteral("导光板厚"),
    QStringLiteral("灯个数"),     QStringLiteral("灯间距"),     QStringLiteral("灯至边距"),
    QStringLiteral("灯扩散角"),   QStringLiteral("灯距视区"),   QStringLiteral("暗区长度"),
    QStringLiteral("布点类型"),   QStringLiteral("初始点直径"), QStringLiteral("初始X间距"),
    QStringLiteral("初始Y间距"),  QStringLiteral("灯间点直径"), QStringLiteral("两边点直径"),
    QStringLiteral("最终点直径"), QStringLiteral("最终X间距"),  QStringLiteral("最终Y间距"),
};

QStringList captureValues(const SmartLayoutWindow& window, const QString& name, const QDate& today) {
  const ZoneTable& t = window.table();
  const int rows = t.rowCount();
  const int columns = t.columnCount();
  const QString ledCount = window.text(SmartLayoutWindow::kLedCount);
  // The name fills the first two columns. The date uses unpadded month and day. Several columns
  // are stored as empty texts, and the rest come from the table's header row, column 0 and the
  // window's pitch fields.
  return {
      name,
      name,
      QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()),
      t.text(0, columns - 1),
      t.text(1, 0),
      QString(),
      ledCount,
      window.text(SmartLayoutWindow::kLedPitch),
      t.text(rows - 2, 0),
      QString(),
      QString(),
      t.text(0, 2),
      window.checked(QStringLiteral("单选框_交叉")) ? QStringLiteral("交叉布点") : QStringLiteral("竖直布点"),
      t.text(2, 1),
      window.text(SmartLayoutWindow::kPitchX1),
      window.text(SmartLayoutWindow::kPitchY1),
      isAbove(numberOf(ledCount), 1) ? t.text(3, 1) : QString(),
      t.text(1, 1),
      t.text(1, columns - 1),
      window.text(SmartLayoutWindow::kPitchX2),
      window.text(SmartLayoutWindow::kPitchY2),
  };
}

void CaptureDesignRecord(SmartLayoutWindow& window, records::DesignDatabase& db, Interaction& ui,
                         const QDate& today) {
  using namespace records;
  // Nothing happens, not even a message, unless compacting succeeds.
  if (CompactDesignDatabase(db.path, db.password, true) != kCompactDone) return;
  OpenTable(db, QStringLiteral("Mdots"), ui);
  const std::optional<QString> name =
      ui.inputText(QStringLiteral("请输入欲保存的产品(项目)名称"), QStringLiteral("提示"), QString());
  // A cancelled name prompt closes the table and stores nothing.
  if (!name) {
    CloseTable(db);
    return;
  }
  // Stay-on-top stays lifted until the function returns, covering both result messages.
  DensityLayoutForm::StayOnTopLift lift(window);
  const QStringList texts = captureValues(window, *name, today);

  // Bound values, converted as each field stores them, so a name holding a
  // quote is stored as typed and never changes the statement.
  QVariantList values;
  bool converted = true;
  QStringList marks;
  for (qsizetype i = 0; i < kCaptureFields.size(); ++i) {
    // Without an open record set, every column is converted as text.
    const int type = db.记录集.isOpen() ? db.记录集.fieldType(kCaptureFields[i]) : kFieldText;
    const std::optional<QVariant> v = valueForField(type, texts[i]);
    // Any failed conversion sends the whole row to the failure branch. The null QVariant keeps
    // later values at their indices.
    if (!v) converted = false;
    values << (v ? *v : QVariant());
    marks << QStringLiteral("?");
  }
  // One placeholder per column, so the statement never holds the typed texts.
  const QString sql = QStringLiteral("insert into Mdots (%1) values (%2)")
                          .arg(kCaptureFields.join(u','), marks.join(u','));
  if (converted && db.数据库连接.execute(sql, values)) {
    db.数据库连接.commit();
    CloseTable(db);
    ui.inform(QStringLiteral("网点参数写入数据库完毕!"), QStringLiteral("提示信息:"),
              MessageIcon::Information);
  } else {
    ui.inform(QStringLiteral("网点参数写入数据库失败!"), QStringLiteral("错误提示:"), MessageIcon::Warning);
    db.数据库连接.rollback();
    CloseTable(db);
  }
}

}  // namespace parvel
