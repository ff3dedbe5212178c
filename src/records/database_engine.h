#pragma once
// The database engine the records and the random-dot library work through: a
// connection and a recordset over one SQLite file (Qt's QSQLITE driver), with
// the operations the windows rely on: rows in the order they were added, an
// exact count, filter, find, moves, add new and update, delete all, typed
// reads and writes by name or 0-based index, field names and type codes.
//
// Values always reach SQL as bound parameters. Field names in criteria are
// checked against the table's own fields before they are quoted into a
// statement, so no text from a field, a file or a designer can change what a
// statement does.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace parvel::records {
class InsertStatement;
}

namespace parvel::records {

// Type codes of the fields, as the record windows read them (the codes of the
// ADO data types these tables were first kept with).
enum FieldType : int {
  kFieldInteger = 3,      // whole number (the engine's row key)
  kFieldSingle = 4,
  kFieldDouble = 5,
  kFieldDate = 7,
  kFieldBoolean = 11,
  kFieldText = 202,       // text of up to 255 characters
  kFieldLongText = 203,   // long text
  kFieldBytes = 205,      // binary
};

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing database file; a missing file is not created. The files
  // carry no password, so only the empty one opens them.
  bool open(const QString& path, const QString& password);
  void close();
  bool isOpen() const;
  const QString& path() const { return path_; }

  // One statement with bound values; takes effect at once unless a
  // transaction was begun.
  bool execute(const QString& sql, const QVariantList& values = {});
  bool beginTransaction();
  // Harmless when no transaction was begun.
  bool commit();
  void rollback();

  // The engine's text of the last failure.
  const QString& lastError() const { return lastError_; }

  // Qt's name of this connection, for the recordset.
  const QString& connectionName() const { return name_; }

 private:
  QString name_;
  QString path_;
  QString lastError_;
  bool inTransaction_ = false;
  friend class Recordset;
  void setError(const QString& text) { lastError_ = text; }
};

struct FieldInfo {
  QString name;
  int type = kFieldText;
  bool key = false;  // the row key the engine assigns
};

class Recordset {
 public:
  Recordset() = default;
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // Opens a table of the connection: every row, in the order the rows were
  // added; the first becomes current.
  bool open(Connection& connection, const QString& table);
  void close();
  bool isOpen() const { return connection_ != nullptr; }
  const QString& table() const { return table_; }

  // Criteria: a field compared with a value, as `点组类='Dots-30'` or
  // `编号=12` (operators =, <>, <, <=, >, >=; a text value in single quotes,
  // '' for a quote inside it). The empty text clears the filter. Only the
  // matching rows stay visible and counted; the first becomes current.
  // False (and nothing visible) when the criteria cannot be read.
  bool setFilter(const QString& criteria);
  // Searches forward from the current row (the current row included); the
  // found row becomes current. Not found: the position moves past the end.
  bool find(const QString& criteria);

  void moveFirst();
  void moveLast();
  void moveNext();
  void move(int position);  // 0-based from the first visible row
  bool atEnd() const;       // past the last row (or no rows)
  int position() const { return current_; }

  int recordCount() const { return int(rowIds_.size()); }
  int fieldCount() const { return int(fields_.size()); }
  QString fieldName(int index) const;
  int fieldType(int index) const;
  int fieldType(const QString& name) const;
  int fieldIndex(const QString& name) const;  // -1 when the table has no such field
  const std::vector<FieldInfo>& fields() const { return fields_; }

  // Reads of the current row: null QVariant for an empty field or no row.
  QVariant value(int index) const;
  QVariant value(const QString& name) const;
  QString text(const QString& name) const;  // the value as text
  double number(const QString& name) const;
  // Dates are kept as local date-times; an empty field reads as invalid.
  QDateTime date(int index) const;

  // One field of every visible row, in row order: what a query over many
  // rows reads, without reading their other fields.
  std::vector<QVariant> columnValues(int index) const;

  // A new empty row becomes current; the writes that follow go to it and
  // update() adds it at the end.
  void addNew();
  // Writes into the current row's buffer, converted to the field's type
  // (a number into a text field as its text, a text into a number field as
  // its number, a date as a date); update() stores them.
  void setValue(int index, const QVariant& value);
  void setValue(const QString& name, const QVariant& value);
  bool update();

  // Removes every row of the table (not just the filtered ones).
  bool deleteAll();

  // The last failure, as the engine said it.
  const QString& lastError() const { return lastError_; }

 private:
  bool loadRows(const QString& where, const QVariantList& values);
  bool ensureRows() const;
  // The statement reading the visible rows' keys and the given columns.
  QString selectVisible(const QString& columns) const;
  bool parseCriteria(const QString& criteria, QString* where, QVariant* value) const;

  Connection* connection_ = nullptr;
  QString table_;
  std::vector<FieldInfo> fields_;
  // The visible rows' keys in order, read at open and at every filter; their
  // values all at once when first read (the windows walk every row, and one
  // query beats one per row by far).
  std::vector<qint64> rowIds_;
  QString where_;
  QVariantList whereValues_;
  mutable std::vector<std::vector<QVariant>> rows_;
  mutable bool rowsLoaded_ = false;
  int current_ = -1;
  // Pending writes to the current (or the new) row.
  std::vector<std::optional<QVariant>> pending_;
  bool adding_ = false;
  mutable QString lastError_;
  // The last insert statement, kept prepared: a save adds thousands of rows
  // with the same fields.
  std::shared_ptr<InsertStatement> insert_;
  std::vector<int> insertFields_;
};

// A value converted for a field of the given type as the engine stores it: a
// numeric text as its number, an empty text as no value, a date text
// ("2010年3月5日", "2010-3-5") as that date. None when it cannot be converted
// (a text that is no number for a number field, say).
std::optional<QVariant> valueForField(int type, const QVariant& value);

// Reads a stored date value (text as the engine keeps it) back as a date.
QDateTime storedDate(const QVariant& value);
// The stored form of a date.
QVariant dateForStore(const QDateTime& date);

}  // namespace parvel::records
