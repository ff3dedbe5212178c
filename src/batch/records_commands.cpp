// parvel-batch records: the design manager's records grid over a database
// file, driven step by step as a designer would.
#include <functional>
#include <vector>

#include "batch_support.h"
#include "common/grid/grid_csv.h"
#include "records/records_grid.h"

namespace parvel::batch {
namespace {

const char* const kRecordsUsage =
    "用法: parvel-batch records --db FILE [--today YYYY-MM-DD] STEP...\n"
    "  STEP: --cursor R,C | --edit R,C=TEXT | --add | --insert | --delete | --copy R1,R2 |\n"
    "        --paste | --save | --import F.csv | --export F.csv | --dump-grid\n";

struct RecordsRun {
  records::DesignDatabase database;
  ScriptedInteraction ui;
  records::RecordsGrid grid;
  QTextStream& out;
  QTextStream& err;
  int status = 0;
};

using Step = std::function<void(RecordsRun&)>;

std::pair<int, int> parsePair(const QString& option, const QString& text) {
  const QStringList parts = text.split(u',');
  bool ok1 = false, ok2 = false;
  const int a = parts.size() == 2 ? parts[0].trimmed().toInt(&ok1) : 0;
  const int b = parts.size() == 2 ? parts[1].trimmed().toInt(&ok2) : 0;
  if (!ok1 || !ok2 || a < 0 || b < 0)
    throw UsageError{QStringLiteral("%1 需要两个以逗号分开的非负整数：“%2”").arg(option, text)};
  return {a, b};
}

// A grid is empty when its first record's first cell is empty or a total.
bool gridIsEmpty(const GridModel& grid) {
  const QString first = grid.text(1, 0);
  return first.isEmpty() || first == u"合计";
}

void checkCell(RecordsRun& run, const QString& option, int row, int column) {
  if (!run.grid.grid().contains(row, column))
    throw UsageError{QStringLiteral("%1：表格中没有单元格 %2,%3").arg(option).arg(row).arg(column)};
}

}  // namespace

int runRecords(const QStringList& args, QTextStream& out, QTextStream& err) {
  const QString prefix = QStringLiteral("parvel-batch: ");
  RecordsRun run{{}, {}, {}, out, err};
  try {
    QDate today = QDate::currentDate();
    std::vector<Step> steps;
    for (int i = 0; i < args.size(); ++i) {
      const QString option = args[i];
      auto value = [&]() -> QString {
        if (i + 1 >= args.size()) throw UsageError{QStringLiteral("%1 后缺少值").arg(option)};
        return args[++i];
      };
      if (option == u"--db") {
        if (!run.database.path.isEmpty()) throw UsageError{QStringLiteral("--db 只能给出一次")};
        run.database.path = value();
      } else if (option == u"--today") {
        today = parseDateOption(option, value());
      } else if (option == u"--cursor") {
        const auto [r, c] = parsePair(option, value());
        steps.push_back([=](RecordsRun& run) {
          checkCell(run, option, r, c);
          run.grid.moveCursor(r, c);
        });
      } else if (option == u"--edit") {
        const QString assignment = value();
        const qsizetype eq = assignment.indexOf(u'=');
        if (eq <= 0) throw UsageError{QStringLiteral("--edit 需要 R,C=TEXT 的形式：“%1”").arg(assignment)};
        const auto [r, c] = parsePair(option, assignment.left(eq));
        const QString text = assignment.mid(eq + 1);
        steps.push_back([=](RecordsRun& run) {
          checkCell(run, option, r, c);
          run.grid.moveCursor(r, c);
          run.grid.finishEdit(text);
        });
      } else if (option == u"--add") {
        steps.push_back([](RecordsRun& run) { run.grid.addRecord(); });
      } else if (option == u"--insert") {
        steps.push_back([](RecordsRun& run) { run.grid.insertRecord(); });
      } else if (option == u"--delete") {
        steps.push_back([](RecordsRun& run) { run.grid.deleteRecord(); });
      } else if (option == u"--paste") {
        steps.push_back([](RecordsRun& run) { run.grid.pasteRecords(); });
      } else if (option == u"--copy") {
        const auto [r1, r2] = parsePair(option, value());
        steps.push_back([=](RecordsRun& run) {
          run.grid.setSelection(r1, r2);
          run.grid.copyRecords();
          run.grid.setSelection(-1, -1);
        });
      } else if (option == u"--save") {
        steps.push_back([](RecordsRun& run) {
          const std::size_t shown = run.ui.messages.size();
          if (!run.grid.saveRecords(run.database, run.ui)) {
            printMessages(run.ui, shown, run.err);
            run.err << QStringLiteral("parvel-batch: 记录未能保存到“%1”").arg(run.database.path) << '\n';
            run.status = kWriteFailed;
          }
        });
      } else if (option == u"--export" || option == u"--import") {
        const QString path = value();
        const bool exporting = option == u"--export";
        steps.push_back([=](RecordsRun& run) {
          const std::size_t shown = run.ui.messages.size();
          CsvOutcome outcome;
          if (exporting) {
            if (gridIsEmpty(run.grid.grid())) {
              run.ui.inform(QStringLiteral("表格中无内容！"), {}, MessageIcon::Warning);
              outcome = CsvOutcome::Empty;
            } else {
              run.ui.saveAnswers.push_back(path);
              outcome = ExportGridCsv(run.grid.grid(), run.ui);
            }
          } else {
            run.ui.openAnswers.push_back(path);
            outcome = ImportGridCsv(run.grid.grid(), run.ui);
          }
          printMessages(run.ui, shown, run.err);
          if (outcome != CsvOutcome::Done) run.status = kWriteFailed;
        });
      } else if (option == u"--dump-grid") {
        steps.push_back([](RecordsRun& run) {
          for (const QStringList& row : run.grid.grid().texts()) run.out << row.join(u',') << '\n';
        });
      } else {
        throw UsageError{QStringLiteral("未知选项“%1”\n").arg(option) + kRecordsUsage};
      }
    }
    if (run.database.path.isEmpty()) throw UsageError{QStringLiteral("records 需要 --db 指明数据库文件")};

    // The window's creation: the records as loaded, then the rules, the
    // cursor on the last record.
    run.grid.today = [today] { return today; };
    run.grid.LoadTableIntoGrid(run.database, QStringLiteral("Mdots"), run.ui);
    if (!run.ui.messages.empty()) {
      printMessages(run.ui, 0, err);
      err << prefix << QStringLiteral("不能打开数据库“%1”").arg(run.database.path) << '\n';
      return kWriteFailed;
    }
    run.grid.applyCreationRules();
    run.grid.moveCursor(run.grid.lastRow(), 0);
    for (const Step& step : steps) {
      step(run);
      if (run.status != 0) break;
    }
    out.flush();
    return run.status;
  } catch (const UsageError& e) {
    err << prefix << e.message << '\n';
    return kUsage;
  }
}

}  // namespace parvel::batch
