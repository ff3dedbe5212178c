#pragma once
// Records of Mdots for the design manager's tests: each record a map of
// records-grid column -> text, stored through the engine as a save would.
#include <map>
#include <vector>

#include "records/database_engine.h"
#include "records/database_fixture.h"

namespace parvel::testing {

using RecordTexts = std::map<int, QString>;

inline bool storeRecords(const QString& path, const std::vector<RecordTexts>& rows) {
  records::Connection c;
  if (!c.open(path, {})) return false;
  records::Recordset rs;
  if (!rs.open(c, QStringLiteral("Mdots"))) return false;
  c.beginTransaction();
  for (const RecordTexts& row : rows) {
    rs.addNew();
    for (const auto& [column, text] : row) rs.setValue(column + 1, text);
    if (!rs.update()) return false;
  }
  return c.commit();
}

}  // namespace parvel::testing
