#include "database_engine.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "date_text.h"

namespace parvel::records {
namespace {

// Gives each Connection its own Qt connection name; the atomic increment keeps two constructions
// from getting the same number.
QAtomicInt connectionCounter;

// Doubles any double quote and wraps the whole name, so a"b becomes "a""b" and a table or field
// name cannot end the quoted identifier early.
QString quoted(const QString& identifier) {
  QString q = identifier;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

// The type code of a declared column type.
int typeOfDeclared(const QString& declared, bool primaryKey) {
  // A primary-key column is an integer whatever its declared type. INTEGER and INT both start with
  // INT, DATETIME starts with DATE, and NUMERIC(10,2) is a double. Anything not recognised,
  // including an empty declared type, is text.
  const QString t = declared.trimmed().toUpper();
  if (primaryKey || t.startsWith(u"INT")) return kFieldInteger;
  if (t == u"SINGLE" || t == u"FLOAT") return kFieldSingle;
  if (t == u"DOUBLE" || t == u"REAL" || t.startsWith(u"NUMERIC")) return kFieldDouble;
  if (t.startsWith(u"DATE")) return kFieldDate;
  if (t.startsWith(u"BOOL")) return kFieldBoolean;
  if (t == u"BLOB") return kFieldBytes;
  if (t == u"MEMO" || t == u"LONGTEXT") return kFieldLongText;
  return kFieldText;
}

// Boolean is left out here; valueForField() handles it together with the numeric types.
bool isNumericType(int type) {
  return type == kFieldInteger || type == kFieldSingle || type == kFieldDouble;
}

// The form dateForStore() writes; storedDate() tries it first.
const char kDateFormat[] = "yyyy-MM-dd HH:mm:ss";

// Prepares, binds and runs one statement; the engine's text on failure.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error) {
  // Values bind positionally to the ? marks. On success *error is left as it was, so an earlier
  // failure's text stays.
  if (!query.prepare(sql)) {
    *error = query.lastError().text();
    return false;
  }
  for (const QVariant& v : values) query.addBindValue(v);
  if (!query.exec()) {
    *error = query.lastError().text();
    return false;
  }
  return true;
}

}  // namespace

// One prepared insert, run once per added row straight on the engine: a save
// adds a hundred thousand rows of 28 values, and binding through Qt's layer
// formats a placeholder name for every value.
class InsertStatement {
 public:
  // Finalizes only when prepare() produced a statement.
  ~InsertStatement() {
    if (statement_) sqlite3_finalize(statement_);
  }

  bool prepare(const QSqlDatabase& db, const QString& sql, QString* error) {
    // Only a sqlite3* driver handle is accepted, and the type-name check guards the cast below.
    // The handle itself still belongs to Qt's connection.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
      *error = QStringLiteral("数据库引擎不可用");
      return false;
    }
    db_ = *static_cast<sqlite3* const*>(handle.data());
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &statement_, nullptr) != SQLITE_OK) {
      *error = QString::fromUtf8(sqlite3_errmsg(db_));
      return false;
    }
    return true;
  }

  bool run(const QVariantList& values, qint64* id, QString* error) {
    // Reset lets the statement run again after its last SQLITE_DONE. Clearing the bindings leaves
    // any parameter not bound below as NULL rather than the previous row's value.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    for (int i = 0; i < values.size(); ++i) {
      const QVariant& v = values[i];
      const int at = i + 1;
      if (v.isNull()) {
        sqlite3_bind_null(statement_, at);
        continue;
      }
      switch (v.typeId()) {
        // A bool is stored as the integer 0 or 1.
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
          sqlite3_bind_int64(statement_, at, v.toLongLong());
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          sqlite3_bind_double(statement_, at, v.toDouble());
          break;
        case QMetaType::QByteArray: {
          const QByteArray bytes = v.toByteArray();
          // SQLITE_TRANSIENT makes the engine copy the bytes, because the local array is destroyed
          // at the end of this case.
          sqlite3_bind_blob(statement_, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
          break;
        }
        default: {
          const QString text = v.toString();
          // The length is in bytes, which is two per UTF-16 unit. The engine copies the text
          // because the local string does not outlive the case.
          sqlite3_bind_text16(statement_, at, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
          break;
        }
      }
    }
    // Any result other than SQLITE_DONE, such as a constraint failure, counts as an error. The
    // reset keeps the statement reusable for the next row.
    if (sqlite3_step(statement_) != SQLITE_DONE) {
      *error = QString::fromUtf8(sqlite3_errmsg(db_));
      sqlite3_reset(statement_);
      return false;
    }
    *id = sqlite3_last_insert_rowid(db_);
    return true;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

// A null value gives an invalid date. Text of exactly 19 characters in the stored layout is parsed
// by hand: "2010-03-05 08:30:00" gives 5 March 2010 at 08:30. Any other text falls back to Qt's
// parser, first with the stored format and then as ISO.
QDateTime storedDate(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
  const QString text = value.toString();
  // The stored form, read by hand: loading a large table reads one per record.
  if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' &&
      text[13] == u':' && text[16] == u':') {
    // Returns -1 on any non-digit, which makes the QDate or QTime invalid, so the slower parsers
    // below get their turn.
    auto number = [&](int from, int length) {
      int n = 0;
      for (int i = from; i < from + length; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
      }
      return n;
    };
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (day.isValid() && time.isValid()) return QDateTime(day, time);
  }
  QDateTime when = QDateTime::fromString(text, QString::fromLatin1(kDateFormat));
  if (!when.isValid()) when = QDateTime::fromString(text, Qt::ISODate);
  return when;
}

QVariant dateForStore(const QDateTime& date) {
  // An invalid date becomes a null text value, so binding it writes NULL.
  if (!date.isValid()) return QVariant(QMetaType(QMetaType::QString));
  return date.toString(QString::fromLatin1(kDateFormat));
}

// A null value stays null. For numeric and boolean fields, text is trimmed: empty text means no
// value, and text that is not a number fails. Integer fields truncate toward zero ("3.9" gives 3,
// "-3.9" gives -3). Single fields round through float precision, and boolean fields are true for
// any non-zero value. Infinity and NaN are rejected.
std::optional<QVariant> valueForField(int type, const QVariant& value) {
  if (value.isNull()) return QVariant();
  const bool isText = value.typeId() == QMetaType::QString;
  const QString text = isText ? value.toString() : QString();
  if (isNumericType(type) || type == kFieldBoolean) {
    double number = 0;
    if (isText) {
      const QString trimmed = text.trimmed();
      if (trimmed.isEmpty()) return QVariant();
      bool ok = false;
      number = trimmed.toDouble(&ok);
      if (!ok) return std::nullopt;
    } else if (value.typeId() == QMetaType::Bool) {
      number = value.toBool() ? 1 : 0;
    } else {
      bool ok = false;
      number = value.toDouble(&ok);
      if (!ok) return std::nullopt;
    }
    if (!std::isfinite(number)) return std::nullopt;
    switch (type) {
      case kFieldInteger: return QVariant(qint64(std::trunc(number)));
      case kFieldBoolean: return QVariant(number != 0);
      case kFieldSingle: return QVariant(double(float(number)));
      default: return QVariant(number);
    }
  }
  if (type == kFieldDate) {
    // Dates are stored as text in the fixed form. A date read from text keeps only the day, at
    // midnight.
    if (value.typeId() == QMetaType::QDateTime) return dateForStore(value.toDateTime());
    if (value.typeId() == QMetaType::QDate) return dateForStore(value.toDate().startOfDay());
    if (text.trimmed().isEmpty()) return QVariant();
    const std::optional<QDate> day = dateFromText(text);
    if (!day) return std::nullopt;
    return dateForStore(day->startOfDay());
  }
  if (type == kFieldBytes) return QVariant(value.toByteArray());
  // A double written to a text field is stored as its text from toText(), not as QVariant's own
  // conversion.
  if (value.typeId() == QMetaType::Double) return QVariant(toText(value.toDouble()));
  return QVariant(value.toString());
}

// ---------------------------------------------------------------- Connection

Connection::Connection()
    : name_(QStringLiteral("parvel-db-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {}

Connection::~Connection() { close(); }

bool Connection::open(const QString& path, const QString& password) {
  // Closing first releases any previously opened file and its Qt connection before the name is
  // registered again.
  close();
  lastError_.clear();
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
    lastError_ = QStringLiteral("没有SQLite数据库驱动");
    return false;
  }
  // A non-empty password is always refused.
  if (!password.isEmpty()) {
    lastError_ = QStringLiteral("密码错误");
    return false;
  }
  // The driver would create a missing file; the database ships with the
  // program, so a missing one is an error and nothing is made in its place.
  if (!QFileInfo(path).isFile()) {
    lastError_ = QStringLiteral("数据库文件不存在：") + path;
    return false;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db.setDatabaseName(path);
  if (!db.open()) {
    lastError_ = db.lastError().text();
    // Drops the local handle before removeDatabase(), since Qt expects no live QSqlDatabase copies
    // of a connection being removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    return false;
  }
  path_ = path;
  return true;
}

void Connection::close() {
  // Does nothing if the connection was never opened. The inner block destroys its QSqlDatabase
  // copy before removeDatabase(), and a pending transaction is rolled back, not committed.
  if (!QSqlDatabase::contains(name_)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (inTransaction_) db.rollback();
    db.close();
  }
  inTransaction_ = false;
  QSqlDatabase::removeDatabase(name_);
  path_.clear();
}

bool Connection::isOpen() const {
  // Passing false looks the connection up without trying to open it.
  return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

bool Connection::execute(const QString& sql, const QVariantList& values) {
  if (!isOpen()) {
    lastError_ = QStringLiteral("数据库未打开");
    return false;
  }
  QSqlQuery query(QSqlDatabase::database(name_, false));
  return run(query, sql, values, &lastError_);
}

bool Connection::beginTransaction() {
  if (!isOpen()) return false;
  QSqlDatabase db = QSqlDatabase::database(name_, false);
  // inTransaction_ is set only after the engine accepted the begin, so commit() and rollback()
  // stay no-ops otherwise.
  if (!db.transaction()) {
    lastError_ = db.lastError().text();
    return false;
  }
  inTransaction_ = true;
  return true;
}

bool Connection::commit() {
  if (!inTransaction_) return true;
  QSqlDatabase db = QSqlDatabase::database(name_, false);
  // The flag is cleared before committing, so a failed commit rolls back here and a later
  // rollback() does nothing.
  inTransaction_ = false;
  if (!db.commit()) {
    lastError_ = db.lastError().text();
    db.rollback();
    return false;
  }
  return true;
}

void Connection::rollback() {
  if (!inTransaction_) return;
  QSqlDatabase::database(name_, false).rollback();
  inTransaction_ = false;
}

// ----------------------------------------------------------------- Recordset

bool Recordset::open(Connection& connection, const QString& table) {
  // Column 1 of table_info is the name, 2 the declared type, and 5 the key position (above zero
  // for key columns). An empty result means the table does not exist.
  close();
  if (!connection.isOpen()) {
    lastError_ = QStringLiteral("数据库未打开");
    return false;
  }
  QSqlDatabase db = QSqlDatabase::database(connection.connectionName(), false);
  QSqlQuery info(db);
  if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
    lastError_ = info.lastError().text();
    return false;
  }
  std::vector<FieldInfo> fields;
  while (info.next()) {
    FieldInfo f;
    f.name = info.value(1).toString();
    f.key = info.value(5).toInt() > 0;
    f.type = typeOfDeclared(info.value(2).toString(), f.key);
    fields.push_back(f);
  }
  if (fields.empty()) {
    lastError_ = QStringLiteral("没有数据表") + table;
    return false;
  }
  connection_ = &connection;
  table_ = table;
  fields_ = std::move(fields);
  // Empty criteria load every row. If that fails, connection_ is reset so isOpen() reports false.
  if (!loadRows({}, {})) {
    connection_ = nullptr;
    fields_.clear();
    return false;
  }
  return true;
}

Recordset::~Recordset() { close(); }

void Recordset::close() {
  insert_.reset();
  insertFields_.clear();
  connection_ = nullptr;
  table_.clear();
  fields_.clear();
  rowIds_.clear();
  rows_.clear();
  pending_.clear();
  current_ = -1;
  adding_ = false;
}

bool Recordset::loadRows(const QString& where, const QVariantList& values) {
  // Only the row keys are read here; values wait for ensureRows(). where_ and whereValues_ are
  // kept so later value and column reads rerun the same filter.
  rowIds_.clear();
  rows_.clear();
  rowsLoaded_ = false;
  pending_.clear();
  adding_ = false;
  current_ = -1;
  where_ = where;
  whereValues_ = values;
  QSqlQuery query(QSqlDatabase::database(connection_->connectionName(), false));
  query.setForwardOnly(true);
  if (!run(query, selectVisible({}), whereValues_, &lastError_)) return false;
  while (query.next()) rowIds_.push_back(query.value(0).toLongLong());
  current_ = rowIds_.empty() ? -1 : 0;
  return true;
}

QString Recordset::selectVisible(const QString& columns) const {
  // For columns "a","b", table T and filter "x" = ?, this builds SELECT rowid, "a","b" FROM "T"
  // WHERE "x" = ? ORDER BY rowid. The ordering by rowid gives the added order, and the merges by
  // key rely on it.
  return QStringLiteral("SELECT rowid%1 FROM %2%3 ORDER BY rowid")
      .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, quoted(table_),
           where_.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where_);
}

// The values of the visible rows are read on the first read of a value, in
// one query: a save that deletes every row never reads them.
bool Recordset::ensureRows() const {
  // The flag is set before the query, so a failed read is not retried and the rows read as empty.
  if (rowsLoaded_) return true;
  rowsLoaded_ = true;
  rows_.clear();
  rows_.reserve(rowIds_.size());
  QSqlQuery query(QSqlDatabase::database(connection_->connectionName(), false));
  query.setForwardOnly(true);
  QStringList columns;
  for (const FieldInfo& f : fields_) columns << quoted(f.name);
  const bool ok = run(query, selectVisible(columns.join(u',')), whereValues_, &lastError_);
  const int n = int(fields_.size());
  size_t k = 0;
  // Both sides ascend by rowid. With keys [1,2,5] and the query returning 1 and 5, rows become
  // [values of 1, empty, values of 5]. A returned key missing from rowIds_ is skipped.
  while (ok && query.next() && k < rowIds_.size()) {
    // Rows are matched by key, so a row removed meanwhile by another
    // connection leaves its place empty rather than shifting the others.
    const qint64 id = query.value(0).toLongLong();
    while (k < rowIds_.size() && rowIds_[k] < id) {
      rows_.emplace_back(n);
      ++k;
    }
    if (k < rowIds_.size() && rowIds_[k] == id) {
      std::vector<QVariant> row(n);
      for (int i = 0; i < n; ++i) row[i] = query.value(i + 1);
      rows_.push_back(std::move(row));
      ++k;
    }
  }
  while (rows_.size() < rowIds_.size()) rows_.emplace_back(n);
  return ok;
}

// The field name may sit in brackets and cannot hold spaces or operator characters. The operator
// comes from a fixed set of six, so only those reach the SQL. For `编号=12` on an integer field, raw
// "12" becomes 12.0, is stored as 12, and the clause is "编号" = ?.
bool Recordset::parseCriteria(const QString& criteria, QString* where, QVariant* value) const {
  static const QRegularExpression form(
      QStringLiteral(R"(^\s*\[?([^\s=<>\[\]]+)\]?\s*(=|<>|<=|>=|<|>)\s*(.*?)\s*$)"));
  const QRegularExpressionMatch m = form.match(criteria);
  if (!m.hasMatch()) return false;
  const int index = fieldIndex(m.captured(1));
  if (index < 0) return false;
  const QString op = m.captured(2);
  const QString raw = m.captured(3);
  QVariant v;
  // For 'it''s', the inner text it''s with the doubled quotes removed holds no quote, so the value
  // is it's. The inner text of 'a'b' still holds one, so it is refused.
  if (raw.size() >= 2 && raw.startsWith(u'\'') && raw.endsWith(u'\'')) {
    QString inner = raw.mid(1, raw.size() - 2);
    // A lone quote inside would end the text; only doubled ones are quotes.
    if (inner.replace(QStringLiteral("''"), QString()).contains(u'\'')) return false;
    // Recomputed from raw because the check above changed inner in place.
    v = raw.mid(1, raw.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
  } else {
    // An unquoted value must read as a number; a bare word fails.
    bool ok = false;
    const double number = raw.toDouble(&ok);
    if (!ok) return false;
    v = number;
  }
  // The value is converted as a write to that field would be, so a text that is not a date fails
  // against a date field.
  const std::optional<QVariant> stored = valueForField(fields_[index].type, v);
  if (!stored) return false;
  *where = quoted(fields_[index].name) + u' ' + op + QStringLiteral(" ?");
  *value = *stored;
  return true;
}

bool Recordset::setFilter(const QString& criteria) {
  if (!isOpen()) return false;
  // Empty criteria show every row again.
  if (criteria.trimmed().isEmpty()) return loadRows({}, {});
  QString where;
  QVariant value;
  if (!parseCriteria(criteria, &where, &value)) {
    lastError_ = QStringLiteral("无法识别的条件：") + criteria;
    // On failure nothing is visible, and marking the rows loaded keeps later reads from querying.
    rowIds_.clear();
    rows_.clear();
    rowsLoaded_ = true;
    current_ = -1;
    return false;
  }
  return loadRows(where, {value});
}

// The engine tests the whole table, not just the filtered rows. The hits are then sorted for
// binary search and the visible rows are scanned from the current one. With visible keys [4,7,9],
// current 1 and hits {4,9}, the current row becomes 2. Pending writes and an unfinished addNew are
// discarded.
bool Recordset::find(const QString& criteria) {
  if (!isOpen()) return false;
  QString where;
  QVariant value;
  if (!parseCriteria(criteria, &where, &value)) {
    lastError_ = QStringLiteral("无法识别的条件：") + criteria;
    return false;
  }
  // The engine decides which rows match, so comparisons follow its rules.
  QSqlQuery query(QSqlDatabase::database(connection_->connectionName(), false));
  if (!run(query, QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(quoted(table_), where), {value},
           &lastError_))
    return false;
  std::vector<qint64> hits;
  while (query.next()) hits.push_back(query.value(0).toLongLong());
  std::sort(hits.begin(), hits.end());
  pending_.clear();
  adding_ = false;
  for (int i = std::max(current_, 0); i < recordCount(); ++i) {
    if (std::binary_search(hits.begin(), hits.end(), rowIds_[i])) {
      current_ = i;
      return true;
    }
  }
  // Not found leaves the position one past the last row, so atEnd() is true.
  current_ = recordCount();
  return false;
}

void Recordset::moveFirst() { move(0); }
void Recordset::moveLast() { move(recordCount() - 1); }
void Recordset::moveNext() { move(current_ + 1); }

void Recordset::move(int position) {
  pending_.clear();
  adding_ = false;
  // The row count itself is the past-the-end position. With 3 rows, move(5) gives 3 and move(-2)
  // gives 0; with no rows, any position gives -1. Pending writes and an unfinished addNew are
  // dropped.
  current_ = std::clamp(position, recordCount() > 0 ? 0 : -1, recordCount());
  if (recordCount() == 0) current_ = -1;
}

bool Recordset::atEnd() const { return current_ < 0 || current_ >= recordCount(); }

QString Recordset::fieldName(int index) const {
  return index >= 0 && index < fieldCount() ? fields_[index].name : QString();
}

int Recordset::fieldType(int index) const {
  return index >= 0 && index < fieldCount() ? fields_[index].type : 0;
}

int Recordset::fieldType(const QString& name) const { return fieldType(fieldIndex(name)); }

int Recordset::fieldIndex(const QString& name) const {
  for (int i = 0; i < fieldCount(); ++i)
    if (fields_[i].name == name) return i;
  return -1;
}

QVariant Recordset::value(int index) const {
  if (index < 0 || index >= fieldCount()) return {};
  // A pending write reads back as written, before any conversion. A field of a new row that was
  // not written reads as null.
  if (!pending_.empty() && pending_[index]) return *pending_[index];
  if (adding_ || atEnd()) return {};
  ensureRows();
  return rows_[size_t(current_)][size_t(index)];
}

QVariant Recordset::value(const QString& name) const { return value(fieldIndex(name)); }

QString Recordset::text(const QString& name) const {
  const QVariant v = value(name);
  if (v.isNull()) return {};
  // Doubles are formatted with toText(), as valueForField() does for text fields.
  if (v.typeId() == QMetaType::Double) return toText(v.toDouble());
  return v.toString();
}

double Recordset::number(const QString& name) const { return value(name).toDouble(); }

QDateTime Recordset::date(int index) const { return storedDate(value(index)); }

std::vector<QVariant> Recordset::columnValues(int index) const {
  std::vector<QVariant> values;
  if (!isOpen() || index < 0 || index >= fieldCount()) return values;
  // Uses the cached rows when they are loaded. Otherwise one column is read and merged by key as
  // in ensureRows(), without filling the cache. Missing rows are null, and the resize matches the
  // count of visible rows.
  if (rowsLoaded_) {
    values.reserve(rows_.size());
    for (const auto& row : rows_) values.push_back(row[size_t(index)]);
    return values;
  }
  QSqlQuery query(QSqlDatabase::database(connection_->connectionName(), false));
  query.setForwardOnly(true);
  if (!run(query, selectVisible(quoted(fields_[size_t(index)].name)), whereValues_, &lastError_)) return values;
  values.reserve(rowIds_.size());
  size_t k = 0;
  while (query.next() && k < rowIds_.size()) {
    const qint64 id = query.value(0).toLongLong();
    while (k < rowIds_.size() && rowIds_[k] < id) {
      values.emplace_back();
      ++k;
    }
    if (k < rowIds_.size() && rowIds_[k] == id) {
      values.push_back(query.value(1));
      ++k;
    }
  }
  values.resize(rowIds_.size());
  return values;
}

void Recordset::addNew() {
  if (!isOpen()) return;
  adding_ = true;
  // current_ is left as it was; every field starts unwritten.
  pending_.assign(fields_.size(), std::nullopt);
}

void Recordset::setValue(int index, const QVariant& value) {
  if (!isOpen() || index < 0 || index >= fieldCount()) return;
  // Ignored when there is no current row, unless a new row is being added. The raw value is kept,
  // and update() converts it.
  if (!adding_ && atEnd()) return;
  if (pending_.empty()) pending_.assign(fields_.size(), std::nullopt);
  pending_[index] = value;
}

void Recordset::setValue(const QString& name, const QVariant& value) {
  setValue(fieldIndex(name), value);
}

bool Recordset::update() {
  if (!isOpen()) return false;
  // Nothing pending on an existing row means nothing to store. A new row with no writes inserts
  // DEFAULT VALUES.
  if (pending_.empty()) {
    if (!adding_) return true;
    pending_.assign(fields_.size(), std::nullopt);
  }
  QVariantList values;
  std::vector<int> written;
  for (int i = 0; i < fieldCount(); ++i) {
    if (!pending_[i]) continue;
    const std::optional<QVariant> stored = valueForField(fields_[i].type, *pending_[i]);
    // The first value that cannot be converted stops the update before any SQL runs; the pending
    // writes and the adding state stay.
    if (!stored) {
      lastError_ = QStringLiteral("字段%1的值“%2”类型不符").arg(fields_[i].name, pending_[i]->toString());
      return false;
    }
    values << *stored;
    written.push_back(i);
  }
  auto namesOf = [&] {
    QStringList names;
    for (int i : written) names << quoted(fields_[i].name);
    return names;
  };
  if (adding_) {
    // The prepared insert is reused while the same ascending set of fields is written, so a save
    // writing the same fields for every row prepares once. The old statement is dropped before
    // preparing, so a failed prepare leaves none behind.
    if (!insert_ || written != insertFields_) {
      QString sql;
      if (written.empty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_));
      } else {
        QStringList marks;
        for (size_t i = 0; i < written.size(); ++i) marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(table_), namesOf().join(u','), marks.join(u','));
      }
      insert_.reset();
      insertFields_.clear();
      auto statement = std::make_shared<InsertStatement>();
      if (!statement->prepare(QSqlDatabase::database(connection_->connectionName(), false), sql, &lastError_))
        return false;
      insert_ = std::move(statement);
      insertFields_ = written;
    }
    qint64 id = 0;
    if (!insert_->run(values, &id, &lastError_)) return false;
    // The table has no defaults, so the row holds what was written and its key.
    std::vector<QVariant> row(fields_.size());
    for (size_t k = 0; k < written.size(); ++k) row[written[k]] = values[qsizetype(k)];
    // Every key field receives the new rowid. The row joins the cache only if the cache is loaded,
    // and the new row becomes current.
    for (int i = 0; i < fieldCount(); ++i)
      if (fields_[i].key) row[i] = id;
    rowIds_.push_back(id);
    if (rowsLoaded_) rows_.push_back(std::move(row));
    current_ = recordCount() - 1;
  } else {
    QSqlQuery query(QSqlDatabase::database(connection_->connectionName(), false));
    QStringList sets;
    for (const QString& n : namesOf()) sets << n + QStringLiteral("=?");
    if (!query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                           .arg(quoted(table_), sets.join(u',')))) {
      lastError_ = query.lastError().text();
      return false;
    }
    for (const QVariant& v : values) query.addBindValue(v);
    // The last placeholder is the current row's key, after the SET values.
    query.addBindValue(rowIds_[current_]);
    if (!query.exec()) {
      lastError_ = query.lastError().text();
      return false;
    }
    // Patches the cached row in place so it need not be read again.
    if (rowsLoaded_)
      for (size_t k = 0; k < written.size(); ++k) rows_[size_t(current_)][size_t(written[k])] = values[qsizetype(k)];
  }
  pending_.clear();
  adding_ = false;
  return true;
}

bool Recordset::deleteAll() {
  if (!isOpen()) return false;
  // Deletes the whole table regardless of the filter; the connection's error text is copied on
  // failure.
  if (!connection_->execute(QStringLiteral("DELETE FROM ") + quoted(table_))) {
    lastError_ = connection_->lastError();
    return false;
  }
  rowIds_.clear();
  rows_.clear();
  // Marking the empty row list as loaded keeps later reads from querying. The prepared insert
  // stays for the rows a save adds next.
  rowsLoaded_ = true;
  pending_.clear();
  adding_ = false;
  current_ = -1;
  return true;
}

}  // namespace parvel::records
