#pragma once
// The design database and the routines every command reaches its tables
// through. The file and its two tables ship with the program (made by the
// build from data/schema.sql); nothing here creates, alters or drops a table.
#include <QString>
#include <functional>

#include "common/interaction.h"
#include "database_engine.h"

namespace parvel {
class GridModel;
}

namespace parvel::records {

// The process's database: the file, its password, and the one connection and
// recordset every command uses (opened and closed within the command).
struct DesignDatabase {
  QString path;      // <program dir>/data/Parvel.db
  QString password;  // empty
  Connection 数据库连接;
  Recordset 记录集;
};

QString designDatabasePath(const QString& programDirectory);

// Opens the connection and the table; the first row becomes current. Shows
// "数据库连接错误！" or "数据表名<table>打开错误！" and returns false on failure.
bool OpenTable(DesignDatabase& db, const QString& table, Interaction& ui);
void CloseTable(DesignDatabase& db);

// Result codes of CompactDesignDatabase.
enum CompactResult : int {
  kCompactDone = 0,
  kCompactEngineMissing = 1,
  kCompactFailed = 2,      // the compacted copy could not be made
  kCompactNotReplaced = 3, // the copy could not take the file's place
};

// Faults a test can inject into the compaction's steps.
struct CompactFaults {
  std::function<bool(const QString& tempPath)> failAfterCopy;  // true: fail before the rename
  std::function<bool(const QString& from, const QString& to)> rename;  // replaces the rename
};

// Compacts the file into a fresh copy beside it and puts the copy in its
// place atomically; on any failure the file stays byte for byte as it was.
int CompactDesignDatabase(const QString& path, const QString& password, bool passwordInSource,
                          const CompactFaults* faults = nullptr);

// Replaces every row of the table by the grid's data rows (row 0 is the
// header; grid column j - 1 goes to field j). The compaction runs first; the
// rows are deleted and added again in one transaction, so a failure half-way
// leaves the stored rows as they were and shows the engine's error. False
// when nothing was saved.
bool SaveTableFromGrid(Interaction& ui, const GridModel& grid, DesignDatabase& db,
                       const QString& table);

}  // namespace parvel::records
