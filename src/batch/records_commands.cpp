// parvel-batch records: the design manager over a database file, driven step
// by step as a designer would.
#include <QPdfWriter>
#include <functional>
#include <memory>
#include <vector>

#include "batch_support.h"
#include "common/grid/grid_csv.h"
#include "common/grid/grid_print.h"
#include "records/combined_query_window.h"
#include "records/design_manager_window.h"

namespace parvel::batch {
namespace {

using records::CombinedQueryWindow;
using records::DesignManagerWindow;

// Appended to the unknown-option and missing --db errors.
const char* const kRecordsUsage =
    "用法: parvel-batch records --db FILE [--today YYYY-MM-DD] STEP...\n"
    "  记录表格: --cursor R,C | --edit R,C=TEXT | --add | --insert | --delete | --copy R1,R2 |\n"
    "            --paste | --save | --import F.csv | --export F.csv | --dump-grid\n"
    "  汇总表格: --dates FROM,TO | --product TEXT | --summary-cursor R | --export-summary F.csv |\n"
    "            --print-summary F.pdf | --dump-summary | --dump-groups\n"
    "  综合查询: --query FIELD,OPERATOR,VALUE,RELATION | --run-query\n";

// The shared state of one records run. Steps read and change it in order, and any step that sets
// status to a nonzero value stops the run.
struct RecordsRun {
  records::DesignDatabase database;
  ScriptedInteraction ui;
  std::unique_ptr<DesignManagerWindow> window;
  std::unique_ptr<CombinedQueryWindow> query;
  QDateTime now;
  // out and err are references, which is why runRecords initializes this aggregate with every
  // member listed in order.
  QTextStream& out;
  QTextStream& err;
  int status = 0;

  records::RecordsGrid& grid() { return window->records(); }
  records::SummaryPanel& summary() { return window->summary(); }
  // The query dialog, opened by "数据查寻" on first use.
  CombinedQueryWindow& queryWindow() {
    // Created on first use only, so a run without query steps never builds the dialog. It must
    // come after window, because it is built on the window's records grid and summary.
    if (!query) {
      query = std::make_unique<CombinedQueryWindow>(database, ui, grid(), summary());
      query->clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
      query->create();
    }
    return *query;
  }
};

using Step = std::function<void(RecordsRun&)>;

std::pair<int, int> parsePair(const QString& option, const QString& text) {
  const QStringList parts = text.split(u',');
  bool ok1 = false, ok2 = false;
  // Exactly two comma-separated parts are needed, and both must be non-negative, so "3,4" gives
  // {3,4} while "3" or "3,-1" throw.
  const int a = parts.size() == 2 ? parts[0].trimmed().toInt(&ok1) : 0;
  const int b = parts.size() == 2 ? parts[1].trimmed().toInt(&ok2) : 0;
  if (!ok1 || !ok2 || a < 0 || b < 0)
    throw UsageError{QStringLiteral("%1 需要两个以逗号分开的非负整数：“%2”").arg(option, text)};
  return {a, b};
}

void checkCell(const GridModel& grid, const QString& option, int row, int column) {
  if (!grid.contains(row, column))
    throw UsageError{QStringLiteral("%1：表格中没有单元格 %2,%3").arg(option).arg(row).arg(column)};
}

void dumpGrid(const GridModel& grid, QTextStream& out) {
  for (const QStringList& row : grid.texts()) out << row.join(u',') << '\n';
}

// Runs a step that may show messages: they go to stderr, and a failed
// outcome ends the run with status 1.
void reportOutcome(RecordsRun& run, std::size_t shown, bool ok) {
  // Prints only messages added since index shown, so earlier messages are not repeated.
  printMessages(run.ui, shown, run.err);
  if (!ok) run.status = kWriteFailed;
}

// Picks a combo box item by its text, as the designer would.
void pick(FormModel& form, const QString& combo, const QString& text, const QString& option) {
  // The text must match an item exactly. The error lists every choice, joined with 、.
  const qsizetype index = form.control(combo).items.indexOf(text);
  if (index < 0)
    throw UsageError{QStringLiteral("%1：“%2”不是可选项（可选：%3）")
                         .arg(option, text, form.control(combo).items.join(QStringLiteral("、")))};
  form.select(combo, int(index));
}

Step queryStep(const QString& option, const QString& value) {
  QStringList parts = value.split(u',');
  if (parts.size() < 4)
    throw UsageError{QStringLiteral("--query 需要 FIELD,OPERATOR,VALUE,RELATION 的形式：“%1”").arg(value)};
  // Field and operator come first and relation last, and the middle parts are joined again so the
  // value may hold commas: "F,=,a,b,R" gives the value "a,b".
  const QString field = parts.takeFirst();
  const QString op = parts.takeFirst();
  const QString relation = parts.takeLast();
  const QString text = parts.join(u',');
  return [=](RecordsRun& run) {
    CombinedQueryWindow& q = run.queryWindow();
    pick(q, CombinedQueryWindow::kFieldCombo, field, option);
    pick(q, CombinedQueryWindow::kOperatorCombo, op, option);
    // The operator just picked decides whether a date box or a text edit is visible, so the picks
    // must come first. A bad date throws only when the step runs.
    if (q.visible(CombinedQueryWindow::kValueDate)) q.setValueDate(parseDateOption(option, text));
    else q.setText(CombinedQueryWindow::kValueEdit, text);
    pick(q, CombinedQueryWindow::kRelationCombo, relation, option);
    const std::size_t shown = run.ui.messages.size();
    q.click(CombinedQueryWindow::kAdd);
    // The Add counts as done only when it shows no message.
    reportOutcome(run, shown, run.ui.messages.size() == shown);
  };
}

Step printStep(const QString& path) {
  return [=](RecordsRun& run) {
    const std::size_t shown = run.ui.messages.size();
    bool printed = false;
    // The print hook writes a landscape A4 PDF at 300 dpi. printed is true only when printGrid
    // reports more than zero.
    run.window->onPrint = [&](const GridModel& grid) {
      QPdfWriter pdf(path);
      pdf.setPageSize(QPageSize(QPageSize::A4));
      pdf.setPageOrientation(QPageLayout::Landscape);
      pdf.setResolution(300);
      pdf.setTitle(QStringLiteral("数据分类汇总"));
      GridPrintSettings settings;
      settings.leftMargin = records::kSummaryLeftMargin;
      settings.rightMargin = records::kSummaryRightMargin;
      printed = printGrid(grid, pdf, settings) > 0;
    };
    run.window->printSummary();
    run.window->onPrint = nullptr;
    // When printing failed silently, an error message is added so the failure is still reported.
    if (!printed && run.ui.messages.size() == shown)
      run.ui.inform(QStringLiteral("不能写入“%1”").arg(path), QStringLiteral("错误提示"), MessageIcon::Error);
    reportOutcome(run, shown, printed);
  };
}

}  // namespace

int runRecords(const QStringList& args, QTextStream& out, QTextStream& err) {
  const QString prefix = QStringLiteral("parvel-batch: ");
  // Members are given in declaration order, ending with the out and err references.
  RecordsRun run{{}, {}, {}, {}, {}, out, err};
  try {
    QDate today = QDate::currentDate();
    std::vector<Step> steps;
    // Every argument is parsed into a step before the database is opened, so a usage error
    // anywhere stops the run before any step has touched the file.
    for (int i = 0; i < args.size(); ++i) {
      const QString option = args[i];
      // Calling value() consumes the next argument by advancing i.
      auto value = [&]() -> QString {
        if (i + 1 >= args.size()) throw UsageError{QStringLiteral("%1 后缺少值").arg(option)};
        return args[++i];
      };
      if (option == u"--db") {
        if (!run.database.path.isEmpty()) throw UsageError{QStringLiteral("--db 只能给出一次")};
        run.database.path = value();
      } else if (option == u"--today") {
        // --today may repeat, and the last one given wins.
        today = parseDateOption(option, value());
      } else if (option == u"--cursor") {
        const auto [r, c] = parsePair(option, value());
        steps.push_back([=](RecordsRun& run) {
          checkCell(run.grid().grid(), option, r, c);
          run.grid().moveCursor(r, c);
        });
      } else if (option == u"--edit") {
        const QString assignment = value();
        const qsizetype eq = assignment.indexOf(u'=');
        // An index of -1 means there is no '='. An index of 0 means the R,C part is empty. The
        // text is everything after the first '=', so it may itself contain '='.
        if (eq <= 0) throw UsageError{QStringLiteral("--edit 需要 R,C=TEXT 的形式：“%1”").arg(assignment)};
        const auto [r, c] = parsePair(option, assignment.left(eq));
        const QString text = assignment.mid(eq + 1);
        steps.push_back([=](RecordsRun& run) {
          checkCell(run.grid().grid(), option, r, c);
          run.grid().moveCursor(r, c);
          run.grid().finishEdit(text);
        });
      } else if (option == u"--add" || option == u"--insert" || option == u"--delete" ||
                 option == u"--paste") {
        // --paste maps to an empty button name, and the step then calls pasteRecords directly
        // instead of clicking.
        const QString button = option == u"--add"      ? QStringLiteral("按钮_添加记录")
                               : option == u"--insert" ? QStringLiteral("按钮_插入记录")
                               : option == u"--delete" ? QStringLiteral("按钮_删除记录")
                                                       : QString();
        steps.push_back([=](RecordsRun& run) {
          if (button.isEmpty()) run.grid().pasteRecords();
          else run.window->click(button);
        });
      } else if (option == u"--copy") {
        const auto [r1, r2] = parsePair(option, value());
        steps.push_back([=](RecordsRun& run) {
          // Rows r1..r2 are selected only for the copy, and -1,-1 clears the selection afterwards.
          run.grid().setSelection(r1, r2);
          run.grid().copyRecords();
          run.grid().setSelection(-1, -1);
        });
      } else if (option == u"--save") {
        steps.push_back([](RecordsRun& run) {
          const std::size_t shown = run.ui.messages.size();
          const bool saved = run.grid().saveRecords(run.database, run.ui);
          // A save can fail without a message, so one is added so that reportOutcome has something
          // to print.
          if (!saved)
            run.ui.inform(QStringLiteral("记录未能保存到“%1”").arg(run.database.path), QStringLiteral("错误提示"),
                          MessageIcon::Error);
          reportOutcome(run, shown, saved);
        });
      } else if (option == u"--export" || option == u"--import" || option == u"--export-summary") {
        const QString path = value();
        steps.push_back([=](RecordsRun& run) {
          const std::size_t shown = run.ui.messages.size();
          CsvOutcome outcome;
          if (option == u"--import") {
            run.ui.openAnswers.push_back(path);
            outcome = run.window->importRecords();
          } else {
            run.ui.saveAnswers.push_back(path);
            outcome = option == u"--export" ? run.window->exportRecords() : run.window->exportSummary();
            // If the export did not take the queued path, the leftover answer is removed so it
            // cannot answer a later save prompt.
            if (outcome != CsvOutcome::Done && !run.ui.saveAnswers.empty()) run.ui.saveAnswers.pop_back();
          }
          reportOutcome(run, shown, outcome == CsvOutcome::Done);
        });
      } else if (option == u"--dates") {
        const QString text = value();
        const QStringList parts = text.split(u',');
        if (parts.size() != 2) throw UsageError{QStringLiteral("--dates 需要 FROM,TO 的形式：“%1”").arg(text)};
        const QDate from = parseDateOption(option, parts[0]);
        const QDate to = parseDateOption(option, parts[1]);
        steps.push_back([=](RecordsRun& run) {
          // A date box keeps its time of day when its date changes.
          records::SummaryPanel& s = run.summary();
          // Only the date part changes: from and to replace the dates while each box's current
          // time of day is kept.
          s.startDateChanged(QDateTime(from, s.startDate().time()));
          s.endDateChanged(QDateTime(to, s.endDate().time()));
        });
      } else if (option == u"--product") {
        const QString product = value();
        steps.push_back([=](RecordsRun& run) {
          // The product list comes from the opened database, so it can only be checked when the
          // step runs.
          const qsizetype index = run.summary().productItems().indexOf(product);
          if (index < 0)
            throw UsageError{QStringLiteral("--product：“%1”不在产品列表中（%2）")
                                 .arg(product, run.summary().productItems().join(QStringLiteral("、")))};
          run.summary().productPicked(int(index));
        });
      } else if (option == u"--summary-cursor") {
        bool ok = false;
        const QString text = value();
        const int row = text.toInt(&ok);
        if (!ok || row < 0) throw UsageError{QStringLiteral("--summary-cursor 需要行号：“%1”").arg(text)};
        // The cursor is always placed in column 0 of the given row.
        steps.push_back([=](RecordsRun& run) { run.summary().summaryCursorMoved(row, 0); });
      } else if (option == u"--query") {
        steps.push_back(queryStep(option, value()));
      } else if (option == u"--run-query") {
        steps.push_back([](RecordsRun& run) {
          CombinedQueryWindow& q = run.queryWindow();
          const std::size_t shown = run.ui.messages.size();
          q.click(CombinedQueryWindow::kRun);
          q.runDisplayToEnd();
          // Query messages are printed, but they never change the status.
          printMessages(run.ui, shown, run.err);
        });
      } else if (option == u"--print-summary") {
        steps.push_back(printStep(value()));
      } else if (option == u"--dump-grid") {
        steps.push_back([](RecordsRun& run) { dumpGrid(run.grid().grid(), run.out); });
      } else if (option == u"--dump-summary") {
        steps.push_back([](RecordsRun& run) {
          // A hidden summary shows nothing.
          if (run.summary().gridVisible()) dumpGrid(run.summary().grid(), run.out);
        });
      } else if (option == u"--dump-groups") {
        steps.push_back([](RecordsRun& run) {
          for (const QString& item : run.summary().productItems()) run.out << item << '\n';
        });
      } else {
        throw UsageError{QStringLiteral("未知选项“%1”\n").arg(option) + kRecordsUsage};
      }
    }
    if (run.database.path.isEmpty())
      throw UsageError{QStringLiteral("records 需要 --db 指明数据库文件\n") + kRecordsUsage};

    // The run's clock combines the --today date with the current time of day.
    run.now = QDateTime(today, QTime::currentTime());
    run.window = std::make_unique<DesignManagerWindow>(run.database, run.ui);
    run.window->create(run.now);
    // Any message shown while the window is created is taken as a failure to open the database.
    if (!run.ui.messages.empty()) {
      printMessages(run.ui, 0, err);
      err << prefix << QStringLiteral("不能打开数据库“%1”").arg(run.database.path) << '\n';
      return kWriteFailed;
    }
    for (const Step& step : steps) {
      // Steps run in the order given. The first one that sets a status ends the run, and later
      // steps are skipped.
      step(run);
      if (run.status != 0) break;
    }
    out.flush();
    return run.status;
  } catch (const UsageError& e) {
    // Output from earlier steps is flushed before the error is written.
    out.flush();
    err << prefix << e.message << '\n';
    return kUsage;
  }
}

}  // namespace parvel::batch
