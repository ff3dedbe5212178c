// A designer's records table after years: 100,000 records of Mdots, loaded
// into the records grid, every record's derived values recomputed, and the
// grid saved back.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "common/scripted_interaction.h"
#include "records/combined_query_window.h"
#include "records/design_manager_window.h"
#include "records/gui/combined_query_dialog.h"
#include "records/records_grid.h"

#ifndef PARVEL_SCHEMA
#error "PARVEL_SCHEMA must name data/schema.sql"
#endif

using namespace parvel;
using namespace parvel::records;

namespace {

// The generated table holds this many rows, and every benchmark below reads the same database
// built from it.
constexpr int kRecords = 100000;

// A database of kRecords records like the ones capture stores.
QString makeDatabase(const QTemporaryDir& dir) {
  // The file lives inside the temporary directory, so it disappears when that directory object is
  // destroyed.
  const QString path = QDir(dir.path()).filePath(QStringLiteral("Parvel.db"));
  QFile schemaFile(QStringLiteral(PARVEL_SCHEMA));
  schemaFile.open(QIODevice::ReadOnly);
  QString schema;
  // Lines whose trimmed text starts with "--" are dropped before the text is split on ';', so a
  // semicolon inside an SQL comment line cannot cut a statement in two.
  for (const QString& line : QString::fromUtf8(schemaFile.readAll()).split(u'\n'))
    if (!line.trimmed().startsWith(QStringLiteral("--"))) schema += line + u'\n';
  {
    // A named connection keeps this setup away from the default connection; the inner block makes
    // sure db and insert are destroyed before removeDatabase runs.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    db.open();
    // Empty pieces left by the split are skipped, and statement results are not checked.
    for (const QString& statement : schema.split(u';'))
      if (!statement.trimmed().isEmpty()) QSqlQuery(db).exec(statement);
    // All 100,000 inserts share one transaction; otherwise SQLite would commit each row on its
    // own.
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO Mdots (模具编号,产品名称,制作日期,网区总长,网区总宽,灯个数,灯间距,灯至边距,"
        "灯扩散角,暗区长度,布点类型,初始点直径,初始X间距,初始Y间距,灯间点直径,两边点直径,最终点直径,"
        "最终X间距,最终Y间距) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < kRecords; ++i) {
      // The values follow the column order of the 19 placeholders. For example, i = 13 gives code
      // M-13, month 13 % 12 + 1 = 2 and day 13 % 28 + 1 = 14. The first number is 300 + 13 % 100 =
      // 313, so that column always runs from 300 to 399.
      const QVariantList values{QStringLiteral("M-%1").arg(i), QStringLiteral("电视背光%1").arg(i % 300),
                                QStringLiteral("2019-%1-%2 00:00:00").arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(i % 28 + 1, 2, 10, QChar(u'0')),
                                300.0 + i % 100, 200.5, 4.0, 50.0, 25.0, 60.0, 3.5,
                                QStringLiteral("交叉布点"), 0.05, 0.154, 0.19, 0.07, 0.07, 0.1, 0.104, 0.12};
      for (int v = 0; v < values.size(); ++v) insert.bindValue(v, values[v]);
      insert.exec();
    }
    db.commit();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("make"));
  return path;
}

// dir must be declared before path: members are initialised in declaration order, and makeDatabase
// reads dir's path.
struct Fixture {
  QTemporaryDir dir;
  QString path = makeDatabase(dir);
};

// The database is built once, on first use, and shared by every benchmark in this run.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_LoadTableIntoGrid(benchmark::State& state) {
  DesignDatabase db{fixture().path, {}};
  ScriptedInteraction ui;
  // Each iteration starts with a fresh grid, so the time covers both the load and the creation
  // rules.
  for (auto _ : state) {
    RecordsGrid grid;
    grid.LoadTableIntoGrid(db, QStringLiteral("Mdots"), ui);
    grid.applyCreationRules();
    benchmark::DoNotOptimize(grid.lastRow());
  }
}
BENCHMARK(BM_LoadTableIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecomputeEveryRecord(benchmark::State& state) {
  DesignDatabase db{fixture().path, {}};
  ScriptedInteraction ui;
  RecordsGrid grid;
  // The load happens outside the timed loop; only the per-record recomputation is measured.
  grid.LoadTableIntoGrid(db, QStringLiteral("Mdots"), ui);
  grid.applyCreationRules();
  for (auto _ : state) {
    // As if the designer finished an edit of 网区总长 in every record.
    for (int r = 1; r <= grid.lastRow(); ++r) {
      grid.moveCursor(r, 3);
      grid.finishEdit(grid.grid().text(r, 3));
    }
  }
  state.counters["records"] = grid.lastRow();
}
BENCHMARK(BM_RecomputeEveryRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveTableFromGrid(benchmark::State& state) {
  QTemporaryDir dir;
  // Saves go to a private copy of the database, so repeated saves cannot change the shared fixture
  // that the other benchmarks read.
  const QString copy = QDir(dir.path()).filePath(QStringLiteral("Parvel.db"));
  QFile::copy(fixture().path, copy);
  DesignDatabase db{copy, {}};
  ScriptedInteraction ui;
  RecordsGrid grid;
  grid.LoadTableIntoGrid(db, QStringLiteral("Mdots"), ui);
  for (auto _ : state) {
    if (!grid.saveRecords(db, ui)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveTableFromGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// The design manager over the whole table, as BuildSummary and the query
// see it: every record dated in the range.
struct Manager {
  // window holds db and ui, so both must be declared above it. The fixed creation time keeps the
  // summary's date range the same from run to run.
  DesignDatabase db{fixture().path, {}};
  ScriptedInteraction ui;
  DesignManagerWindow window{db, ui};
  Manager() { window.create(QDateTime(QDate(2019, 12, 31), QTime(12, 0))); }
};

void BM_BuildSummary(benchmark::State& state) {
  Manager m;
  m.window.summary().startDateChanged(QDate(2019, 1, 1).startOfDay());
  for (auto _ : state) m.window.summary().BuildSummary(SummaryPanel::kAllProducts);
  state.counters["rows"] = m.window.summary().grid().rowCount() - 2;
}
BENCHMARK(BM_BuildSummary)->Unit(benchmark::kMillisecond)->Iterations(5);

// Three conditions: a text containment, a number and a date comparison.
void addConditions(CombinedQueryWindow& q) {
  // The value is entered either as a date or as text, depending on which value control the chosen
  // field and operator leave visible.
  auto add = [&](int field, int op, const QString& text, const QDate& date, int relation) {
    q.select(CombinedQueryWindow::kFieldCombo, field);
    q.select(CombinedQueryWindow::kOperatorCombo, op);
    if (q.visible(CombinedQueryWindow::kValueDate)) q.setValueDate(date);
    else q.setText(CombinedQueryWindow::kValueEdit, text);
    q.select(CombinedQueryWindow::kRelationCombo, relation);
    q.click(CombinedQueryWindow::kAdd);
  };
  add(1, 0, QStringLiteral("电视背光1"), {}, 0);     // 产品名称 近似等于
  add(3, 1, QStringLiteral("330"), {}, 0);          // 网区总长 大于
  add(2, 4, {}, QDate(2019, 3, 1), 1);              // 制作日期 大于等于当天, 或
}

void BM_CombinedQuery(benchmark::State& state) {
  Manager m;
  CombinedQueryWindow q(m.db, m.ui, m.window.records(), m.window.summary());
  q.create();
  addConditions(q);
  for (auto _ : state) {
    // One Cancel answer is queued per run, so every click of Run finds an answer waiting if it
    // asks the user.
    m.ui.messageAnswers.push_back(MessageAnswer::Cancel);
    q.click(CombinedQueryWindow::kRun);
  }
  state.counters["results"] = double(q.results().size());
}
BENCHMARK(BM_CombinedQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

// The display of 50,000 results through the dialog's own timer: the longest
// time the GUI thread was busy at once, and the whole display.
void BM_QueryDisplay(benchmark::State& state) {
  Manager m;
  for (auto _ : state) {
    CombinedQueryDialog dialog(m.db, m.ui, m.window.records(), m.window.summary());
    CombinedQueryWindow& q = dialog.model();
    q.select(CombinedQueryWindow::kFieldCombo, 1);
    q.setText(CombinedQueryWindow::kValueEdit, QStringLiteral("电视背光"));
    q.click(CombinedQueryWindow::kAdd);
    q.select(CombinedQueryWindow::kFieldCombo, 3);
    q.select(CombinedQueryWindow::kOperatorCombo, 1);
    q.setText(CombinedQueryWindow::kValueEdit, QStringLiteral("349"));
    q.click(CombinedQueryWindow::kAdd);  // 网区总长 from 350 on: half the records
    m.ui.messageAnswers.push_back(MessageAnswer::Ok);
    q.click(CombinedQueryWindow::kRun);
    QElapsedTimer whole;
    whole.start();
    qint64 longestGap = 0;
    QElapsedTimer gap;
    gap.start();
    // The loop pumps the event loop until the timed display finishes. gap.restart() measures each
    // stretch between returns from processEvents, and the largest of these is kept.
    while (q.displayRunning()) {
      QApplication::processEvents();
      longestGap = std::max(longestGap, gap.restart());
    }
    state.counters["results"] = double(q.results().size());
    state.counters["display_ms"] = double(whole.elapsed());
    state.counters["longest_slice_ms"] = double(dialog.longestSliceMs());
    state.counters["longest_event_gap_ms"] = double(longestGap);
  }
}
BENCHMARK(BM_QueryDisplay)->Unit(benchmark::kMillisecond)->Iterations(1);

// The two steps of a save before any row is written.
void BM_CompactDesignDatabase(benchmark::State& state) {
  for (auto _ : state) {
    // This call works on the shared fixture file itself, not on a copy.
    if (CompactDesignDatabase(fixture().path, {}, true) != kCompactDone) state.SkipWithError("failed");
  }
}
BENCHMARK(BM_CompactDesignDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenTable(benchmark::State& state) {
  DesignDatabase db{fixture().path, {}};
  ScriptedInteraction ui;
  for (auto _ : state) {
    // CloseTable comes after each open, so every iteration opens the table from a closed state.
    OpenTable(db, QStringLiteral("Mdots"), ui);
    benchmark::DoNotOptimize(db.记录集.recordCount());
    CloseTable(db);
  }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets widgets be created without a display. It must be set before
  // QApplication is constructed, because that is when the platform is chosen, and it is only set
  // if the variable is empty.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Qt parses the arguments first, then the benchmark library reads its own flags from what
  // remains.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
