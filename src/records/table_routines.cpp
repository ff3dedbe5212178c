/*
 * Opens and closes the design database's one connection and recordset, compacts the database file,
 * and saves a grid into a table. Compaction writes a vacuumed copy beside the file and renames it
 * over the original. SaveTableFromGrid runs that compaction first, then opens the table, deletes
 * its rows and adds one per grid data row inside one transaction. On any failure it rolls back and
 * reports the engine's error. The routines return false or a result code, and the save closes the
 * table on every path.
 */
#include "table_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "common/grid/grid_model.h"
#include "common/numbers.h"
#include "date_text.h"
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace parvel::records {
namespace {

// Waits until the file's bytes are on the disk, so a rename that follows can
// never leave a half-written database in the file's place after a crash.
bool flushToDisk(const QString& path, bool directory = false) {
  // A directory is opened with O_DIRECTORY so its entries can be synced after the rename; an open
  // failure returns false without syncing.
  const int fd = ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

QString freshTemporaryName(const QString& folder) {
  for (;;) {
    // A random 64-bit number in upper-case hex plus .tmp; the loop draws again only while a file
    // of that name already exists.
    const QString name = QString::number(QRandomGenerator::global()->generate64(), 16).toUpper() +
                         QStringLiteral(".tmp");
    const QString path = QDir(folder).filePath(name);
    if (!QFileInfo::exists(path)) return path;
  }
}

bool renameOver(const QString& from, const QString& to) {
  // On POSIX systems std::rename replaces an existing target in one step.
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies the database into `target` with the engine's own compaction.
bool vacuumInto(const QString& source, const QString& target) {
  // Each call gets its own connection name from the counter, so concurrent compactions neither
  // share nor remove each other's connection.
  static QAtomicInt counter;
  const QString name = QStringLiteral("parvel-compact-%1").arg(counter.fetchAndAddRelaxed(1));
  bool ok = false;
  {
    // The QSqlDatabase and query live in this block so they are destroyed before removeDatabase,
    // which Qt requires of a connection being removed.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(source);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (db.open()) {
      QSqlQuery query(db);
      // VACUUM INTO writes a compacted copy to the bound path; the source is opened read-only, so
      // it is not written.
      ok = query.prepare(QStringLiteral("VACUUM INTO ?"));
      if (ok) {
        query.addBindValue(target);
        ok = query.exec();
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace

QString designDatabasePath(const QString& programDirectory) {
  return QDir(programDirectory).filePath(QStringLiteral("data/Parvel.db"));
}

bool OpenTable(DesignDatabase& db, const QString& table, Interaction& ui) {
  if (!db.数据库连接.open(db.path, db.password)) {
    ui.inform(QStringLiteral("数据库连接错误！"), {}, MessageIcon::Error);
    return false;
  }
  if (!db.记录集.open(db.数据库连接, table)) {
    ui.inform(QStringLiteral("数据表名") + table + QStringLiteral("打开错误！"), {}, MessageIcon::Error);
    return false;
  }
  db.记录集.moveFirst();
  return true;
}

void CloseTable(DesignDatabase& db) {
  db.记录集.close();
  db.数据库连接.close();
}

int CompactDesignDatabase(const QString& path, const QString& password, bool passwordInSource,
                          const CompactFaults* faults) {
  // A missing SQLite driver gets its own code, distinct from a failed copy.
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) return kCompactEngineMissing;
  // The files carry no password: a source opened with another one fails as
  // the engine would.
  if (passwordInSource && !password.isEmpty()) return kCompactFailed;
  const QFileInfo info(path);
  // A missing path or a directory fails before any temporary file exists.
  if (!info.isFile()) return kCompactFailed;

  // The copy is made beside the database, so the rename below stays on one
  // file system and replaces the file in one step.
  const QString temp = freshTemporaryName(info.absolutePath());
  // The copy must be fully on disk before it may replace the original; on failure only the
  // temporary file is removed.
  if (!vacuumInto(info.absoluteFilePath(), temp) || !flushToDisk(temp)) {
    QFile::remove(temp);
    return kCompactFailed;
  }
  // The test hook can stop here; the temporary copy is removed and the original is not touched.
  if (faults && faults->failAfterCopy && faults->failAfterCopy(temp)) {
    QFile::remove(temp);
    return kCompactNotReplaced;
  }
  const bool renamed = faults && faults->rename ? faults->rename(temp, info.absoluteFilePath())
                                                : renameOver(temp, info.absoluteFilePath());
  if (!renamed) {
    QFile::remove(temp);
    return kCompactNotReplaced;
  }
  // Syncing the folder makes the rename itself durable; its result is not checked because the file
  // has already been replaced.
  flushToDisk(info.absolutePath(), true);
  return kCompactDone;
}

namespace {

// The value a grid cell gives its field; none when nothing is written.
std::optional<QVariant> cellValue(const GridModel& grid, int row, int column, int fieldType) {
  const QString text = grid.text(row, column);
  switch (grid.columnKind(column)) {
    case ColumnKind::Number: {
      const double number = numberOf(text);  // an empty cell counts as 0
      // Single fields get the value rounded through float; other non-double field types get it
      // truncated toward zero, so -2.7 is stored as -2.
      if (fieldType == kFieldSingle) return QVariant(double(float(number)));
      if (fieldType == kFieldDouble) return QVariant(number);
      return QVariant(qint64(std::trunc(number)));
    }
    case ColumnKind::Date: {
      // An empty or unparsable date yields nullopt, so that field is not set in the new row.
      if (text.isEmpty()) return std::nullopt;
      const std::optional<QDate> day = dateFromText(text);
      if (!day) return std::nullopt;
      return QVariant(day->startOfDay());
    }
    case ColumnKind::Check:
      // Any text other than empty, "0" or "false" in any letter case counts as checked, e.g. "no"
      // is stored as true.
      return QVariant(!text.isEmpty() && text != u"0" && text.compare(u"false", Qt::CaseInsensitive) != 0);
    case ColumnKind::Picture:
      return QVariant(text.toUtf8());
    case ColumnKind::Text:
    case ColumnKind::List:
      break;
  }
  // For text and list cells, an empty cell leaves the field unset and anything else is stored as
  // written.
  if (text.isEmpty()) return std::nullopt;
  return QVariant(text);
}

}  // namespace

bool SaveTableFromGrid(Interaction& ui, const GridModel& grid, DesignDatabase& db,
                       const QString& table) {
  // passwordInSource is true here, so a non-empty db.password makes the compaction fail and
  // nothing is saved.
  if (CompactDesignDatabase(db.path, db.password, true) != kCompactDone) return false;
  if (!OpenTable(db, table, ui)) {
    CloseTable(db);
    return false;
  }
  Recordset& rs = db.记录集;
  QString error;
  // Every step below runs only while ok holds, so the first error is the one kept and reported.
  bool ok = db.数据库连接.beginTransaction();
  if (!ok) error = db.数据库连接.lastError();
  if (ok && !rs.deleteAll()) {
    ok = false;
    error = rs.lastError();
  }
  const int columns = grid.columnCount();
  for (int r = 1; ok && r < grid.rowCount(); ++r) {
    rs.addNew();
    // Grid column j - 1 goes to field j, so field 0 is never written; the loop stops when either
    // the grid columns or the fields run out, e.g. 5 columns and 4 fields fill fields 1 to 3 from
    // columns 0 to 2.
    for (int j = 1; j <= columns && j < rs.fieldCount(); ++j) {
      const std::optional<QVariant> v = cellValue(grid, r, j - 1, rs.fieldType(j));
      if (v) rs.setValue(j, *v);
    }
    if (!rs.update()) {
      ok = false;
      // The prefix names the grid row r whose record failed.
      error = QStringLiteral("第%1行：").arg(r) + rs.lastError();
    }
  }
  if (ok && !db.数据库连接.commit()) {
    ok = false;
    error = db.数据库连接.lastError();
  }
  if (!ok) {
    // Rolling back undoes the deleteAll and every added row.
    db.数据库连接.rollback();
    CloseTable(db);
    ui.inform(QStringLiteral("数据保存失败，数据库中的记录未改动。\n") + error,
              QStringLiteral("错误提示:"), MessageIcon::Warning);
    return false;
  }
  CloseTable(db);
  return true;
}

}  // namespace parvel::records
