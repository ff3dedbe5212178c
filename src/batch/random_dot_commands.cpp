/*
 * Runs the random-dot library commands random-group, library and grid-test, each parsing its own
 * options. Every command reads its arguments through OptionReader, builds a HeadlessSession whose
 * scripted answers stand in for the designer's point prompts and questions, drives the library
 * window or the grid test, reports every shown message to err, and optionally saves the session's
 * drawing as DXF. guarded turns a UsageError raised anywhere in a command into the usage status.
 */
#include "random_dot_commands.h"

#include <QHash>
#include <cmath>
#include <optional>

#include "batch_support.h"
#include "cad/dxf_writer.h"
#include "layout/headless_session.h"
#include "randomdots/dot_grid_test.h"
#include "randomdots/random_dot_library_window.h"
#include "records/table_routines.h"

namespace parvel::batch {
namespace {

const QString kPrefix = QStringLiteral("parvel-batch: ");

// Reads the options of one command: each known option once, each with its
// value where it takes one.
class OptionReader {
 public:
  // Every argument must be a known option, so positional arguments are rejected. A value option
  // takes the next argument even when that argument looks like an option, and a flag is stored
  // with an empty value.
  OptionReader(const QStringList& args, const QStringList& withValue, const QStringList& flags) {
    for (int i = 0; i < args.size(); ++i) {
      const QString& option = args[i];
      if (flags.contains(option)) {
        if (seen_.contains(option)) throw UsageError{QStringLiteral("%1 只能给出一次").arg(option)};
        seen_.insert(option, QString());
      } else if (withValue.contains(option)) {
        if (seen_.contains(option)) throw UsageError{QStringLiteral("%1 只能给出一次").arg(option)};
        if (i + 1 >= args.size()) throw UsageError{QStringLiteral("%1 后缺少值").arg(option)};
        seen_.insert(option, args[++i]);
      } else {
        throw UsageError{QStringLiteral("未知选项“%1”").arg(option)};
      }
    }
  }
  bool has(const QString& option) const { return seen_.contains(option); }
  // Gives an empty string for an absent option.
  QString value(const QString& option) const { return seen_.value(option); }

 private:
  QHash<QString, QString> seen_;
};

cad::CadPoint pointOption(const OptionReader& o) {
  // Without --start the point is a default-constructed CadPoint.
  if (!o.has(QStringLiteral("--start"))) return {};
  const QString text = o.value(QStringLiteral("--start"));
  const QStringList parts = text.split(u',');
  double v[3] = {0, 0, 0};
  bool good = parts.size() == 2 || parts.size() == 3;
  // The loop stops at the first part that fails to parse. Z stays 0 when only two parts are given,
  // so "1, 2" becomes {1, 2, 0}.
  for (int i = 0; good && i < parts.size(); ++i) v[i] = parts[i].trimmed().toDouble(&good);
  if (!good || !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
    throw UsageError{QStringLiteral("--start 需要 X,Y 或 X,Y,Z 形式的数：“%1”").arg(text)};
  return {v[0], v[1], v[2]};
}

QString outputOption(const OptionReader& o, bool required) {
  if (!o.has(QStringLiteral("-o"))) {
    if (required) throw UsageError{QStringLiteral("需要 -o OUT.dxf")};
    return {};
  }
  const QString path = o.value(QStringLiteral("-o"));
  if (path.isEmpty()) throw UsageError{QStringLiteral("-o 需要文件名")};
  return path;
}

// Every message shown, as TITLE: TEXT lines; true when one of them was an
// error (a database step that failed).
bool reportMessages(const HeadlessSession& session, QTextStream& err) {
  // Every message of the session is printed from the first one. The scan then stops at the first
  // error icon.
  printMessages(session.ui, 0, err);
  for (const MessageRequest& m : session.ui.messages)
    if (m.icon == MessageIcon::Error) return true;
  return false;
}

int saveDrawing(HeadlessSession& session, const QString& path, QTextStream& err) {
  // An empty path means no -o was given, so nothing is written and the status is 0.
  if (path.isEmpty()) return 0;
  QString error;
  if (!cad::saveDxf(session.drawing(), path, &error)) {
    err << kPrefix << QStringLiteral("不能写入“%1”：%2").arg(path, error) << '\n';
    return kWriteFailed;
  }
  return 0;
}

// --db FILE: the design database the command works on; the file must exist
// and open (a missing file is never created).
bool openDatabaseOption(const OptionReader& o, records::DesignDatabase& db, QTextStream& err) {
  db.path = o.value(QStringLiteral("--db"));
  if (db.path.isEmpty()) throw UsageError{QStringLiteral("--db 需要文件名")};
  records::Connection probe;
  // The probe only checks that the file opens and then closes it. The session opens the database
  // itself later.
  if (!probe.open(db.path, QString())) {
    err << kPrefix << QStringLiteral("不能打开数据库“%1”：%2").arg(db.path, probe.lastError()) << '\n';
    return false;
  }
  probe.close();
  return true;
}

int guarded(QTextStream& err, const std::function<int()>& body) {
  // Only UsageError is turned into a status here; any other exception passes to the caller.
  try {
    return body();
  } catch (const UsageError& e) {
    err << kPrefix << e.message << '\n';
    return kUsage;
  }
}

int runRandomGroup(const QStringList& args, QTextStream& out, QTextStream& err) {
  return guarded(err, [&] {
    const OptionReader o(args, {"--count", "--groups", "--seed", "--start", "--db", "-o"}, {});
    if (!o.has(QStringLiteral("--count"))) throw UsageError{QStringLiteral("random-group 需要 --count N")};
    bool ok = false;
    const QString countText = o.value(QStringLiteral("--count"));
    // --count is parsed only to reject non-integers. The window receives the original text and
    // applies its own checks to it.
    const int count = countText.toInt(&ok);
    if (!ok) throw UsageError{QStringLiteral("--count 需要整数：“%1”").arg(countText)};
    int groups = 1;
    if (o.has(QStringLiteral("--groups"))) {
      const QString g = o.value(QStringLiteral("--groups"));
      // Only the exact texts "1" and "10" are accepted, so "01" is rejected.
      if (g != QLatin1String("1") && g != QLatin1String("10"))
        throw UsageError{QStringLiteral("--groups 只接受 1 或 10：“%1”").arg(g)};
      groups = g.toInt();
    }
    RandomSeeds& seeds = randomDotSeeds();
    if (o.has(QStringLiteral("--seed"))) {
      const QString s = o.value(QStringLiteral("--seed"));
      const qulonglong seed = s.toULongLong(&ok);
      // toULongLong accepts a leading '+', so it is refused here by hand.
      if (!ok || s.startsWith(u'+'))
        throw UsageError{QStringLiteral("--seed 需要非负整数：“%1”").arg(s)};
      // Fixing the process-wide seeds before the click makes the drawn groups repeatable.
      seeds.fix(seed);
    }
    const cad::CadPoint start = pointOption(o);
    const QString output = outputOption(o, false);
    HeadlessSession session;
    // The point answer is queued before the window runs, so the command's point prompt receives
    // --start.
    session.answerPoint(start.x, start.y, start.z);
    const bool withDatabase = o.has(QStringLiteral("--db"));
    if (withDatabase && !openDatabaseOption(o, session.database, err)) return kWriteFailed;

    // The library window's own command, its point prompt answered with
    // --start and its question with OK.
    DesignContext context{session.cad, session.params, session.ui, withDatabase ? &session.database : nullptr};
    RandomDotLibraryWindow library(context);
    // Each drawn group's coordinates are written to out as it is produced, so ten groups give ten
    // lines.
    library.onGroupDrawn = [&](const GeneratedGroup& group) { out << group.coordinates << '\n'; };
    library.setText(QStringLiteral("编辑框_乱点数"), countText);
    library.click(groups == 10 ? QStringLiteral("按钮_10组到数据库") : QStringLiteral("按钮_产生乱点"));
    out.flush();
    // An error message such as a failed database step ends the run before any drawing is saved.
    if (reportMessages(session, err)) return kWriteFailed;
    return saveDrawing(session, output, err);
  });
}

int runLibrary(const QStringList& args, QTextStream& out, QTextStream& err) {
  return guarded(err, [&] {
    const OptionReader o(args, {"--db", "--load"}, {"--dump-tree", "--dump-grid"});
    if (!o.has(QStringLiteral("--db"))) throw UsageError{QStringLiteral("library 需要 --db FILE")};
    std::optional<int> load;
    if (o.has(QStringLiteral("--load"))) {
      bool ok = false;
      const QString text = o.value(QStringLiteral("--load"));
      load = text.toInt(&ok);
      if (!ok) throw UsageError{QStringLiteral("--load 需要乱点组的编号：“%1”").arg(text)};
    }
    HeadlessSession session;
    if (!openDatabaseOption(o, session.database, err)) return kWriteFailed;
    RandomDotLibraryWindow library(session.context);
    if (load) {
      // A double-click on the group's item in the tree.
      bool found = false;
      const auto& tree = library.tree();
      // The search takes the first group under any class whose value equals the id, and it stops
      // there.
      for (std::size_t c = 0; c < tree.size() && !found; ++c)
        for (std::size_t g = 0; g < tree[c].children.size() && !found; ++g)
          if (tree[c].children[g].value == *load) {
            library.doubleClickTreeItem(int(c), int(g));
            found = true;
          }
      if (!found) {
        reportMessages(session, err);
        // Messages from opening the library are printed before the usage error ends the run.
        throw UsageError{QStringLiteral("类别树中没有编号为 %1 的乱点组").arg(*load)};
      }
    }
    if (o.has(QStringLiteral("--dump-tree"))) {
      for (const RandomDotLibraryWindow::TreeItem& cls : library.tree()) {
        out << cls.text << '\n';
        for (const RandomDotLibraryWindow::TreeItem& group : cls.children)
          out << "  " << group.text << '=' << group.value << '\n';
      }
    }
    if (o.has(QStringLiteral("--dump-grid")))
      for (const QStringList& row : library.grid().texts()) out << row.join(u',') << '\n';
    out.flush();
    return reportMessages(session, err) ? kWriteFailed : 0;
  });
}

int runGridTest(const QStringList& args, QTextStream&, QTextStream& err) {
  return guarded(err, [&] {
    const OptionReader o(args, {"--start", "-o"}, {});
    const cad::CadPoint start = pointOption(o);
    const QString output = outputOption(o, true);
    HeadlessSession session;
    session.answerPoint(start.x, start.y, start.z);
    DotGridTest(session.cad);
    // The messages are printed, but the status depends only on saving the drawing.
    reportMessages(session, err);
    return saveDrawing(session, output, err);
  });
}

}  // namespace

const std::vector<ToolCommand>& randomDotCommands() {
  // The list is built once on first call and shared by every later call.
  static const std::vector<ToolCommand> commands = {
      {QStringLiteral("random-group"), runRandomGroup},
      {QStringLiteral("library"), runLibrary},
      {QStringLiteral("grid-test"), runGridTest},
  };
  return commands;
}

}  // namespace parvel::batch
