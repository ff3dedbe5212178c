/*
 * Builds the Xdots filter and search texts, and adds a group's row named after the rows its class
 * already holds.
 */
#include "xdots_table.h"

namespace parvel {

QString classFilter(const QString& className) {
  QString quoted = className;
  // Example: class O'x gives the filter 点组类='O''x'.
  quoted.replace(u'\'', QStringLiteral("''"));
  return QStringLiteral("点组类='") + quoted + u'\'';
}

QString groupCriteria(int number) { return QStringLiteral("编号=") + QString::number(number); }

bool StoreNewGroup(records::DesignDatabase& db, Interaction& ui, const QString& className,
                   const QString& coordinates) {
  if (!records::OpenTable(db, kGroupTable, ui)) {
    records::CloseTable(db);
    return false;
  }
  records::Recordset& rs = db.记录集;
  rs.setFilter(classFilter(className));
  rs.addNew();
  rs.setValue(QStringLiteral("点组类"), className);
  // The new row is not counted until it is stored: the first group of a
  // class is "Lay-1".
  const int count = rs.recordCount();
  // With the filter on the class, a class already holding two groups gets "Lay-3".
  rs.setValue(QStringLiteral("点组名"), QStringLiteral("Lay-") + QString::number(count + 1));
  rs.setValue(QStringLiteral("坐标"), coordinates);
  const bool stored = rs.update();
  const QString why = rs.lastError();
  // The filter is cleared before the table is closed, also when the update failed.
  rs.setFilter(QString());
  records::CloseTable(db);
  if (!stored)
    ui.inform(QStringLiteral("乱点数据未能存入数据库：") + why, QStringLiteral("乱点数据管理"),
              MessageIcon::Error);
  return stored;
}

}  // namespace parvel
