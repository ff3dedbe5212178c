// A designer's records table after years: 100,000 records of Mdots, loaded
// into the records grid, every record's derived values recomputed, and the
// grid saved back.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "common/scripted_interaction.h"
#include "records/records_grid.h"

#ifndef PARVEL_SCHEMA
#error "PARVEL_SCHEMA must name data/schema.sql"
#endif

using namespace parvel;
using namespace parvel::records;

namespace {

constexpr int kRecords = 100000;

// A database of kRecords records like the ones capture stores.
QString makeDatabase(const QTemporaryDir& dir) {
  const QString path = QDir(dir.path()).filePath(QStringLiteral("Parvel.db"));
  QFile schemaFile(QStringLiteral(PARVEL_SCHEMA));
  schemaFile.open(QIODevice::ReadOnly);
  QString schema;
  for (const QString& line : QString::fromUtf8(schemaFile.readAll()).split(u'\n'))
    if (!line.trimmed().startsWith(QStringLiteral("--"))) schema += line + u'\n';
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    db.open();
    for (const QString& statement : schema.split(u';'))
      if (!statement.trimmed().isEmpty()) QSqlQuery(db).exec(statement);
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO Mdots (模具编号,产品名称,制作日期,网区总长,网区总宽,灯个数,灯间距,灯至边距,"
        "灯扩散角,暗区长度,布点类型,初始点直径,初始X间距,初始Y间距,灯间点直径,两边点直径,最终点直径,"
        "最终X间距,最终Y间距) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < kRecords; ++i) {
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

struct Fixture {
  QTemporaryDir dir;
  QString path = makeDatabase(dir);
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_LoadTableIntoGrid(benchmark::State& state) {
  DesignDatabase db{fixture().path, {}};
  ScriptedInteraction ui;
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

// The two steps of a save before any row is written.
void BM_CompactDesignDatabase(benchmark::State& state) {
  for (auto _ : state) {
    if (CompactDesignDatabase(fixture().path, {}, true) != kCompactDone) state.SkipWithError("failed");
  }
}
BENCHMARK(BM_CompactDesignDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenTable(benchmark::State& state) {
  DesignDatabase db{fixture().path, {}};
  ScriptedInteraction ui;
  for (auto _ : state) {
    OpenTable(db, QStringLiteral("Mdots"), ui);
    benchmark::DoNotOptimize(db.记录集.recordCount());
    CloseTable(db);
  }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
