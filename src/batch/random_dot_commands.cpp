#include "random_dot_commands.h"

#include <QHash>
#include <cmath>
#include <optional>

#include "cad/cad_connection.h"
#include "cad/dxf_writer.h"
#include "cad/headless_host.h"
#include "common/scripted_interaction.h"
#include "randomdots/completion_prompt.h"
#include "randomdots/dot_grid_test.h"
#include "randomdots/random_group_drawing.h"

namespace parvel::batch {
namespace {

constexpr int kWriteFailed = 1;
constexpr int kUsage = 2;

const QString kPrefix = QStringLiteral("parvel-batch: ");

struct UsageError {
  QString message;
};

// Reads the options of one command: each known option once, each with its
// value where it takes one.
class OptionReader {
 public:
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
  QString value(const QString& option) const { return seen_.value(option); }

 private:
  QHash<QString, QString> seen_;
};

cad::CadPoint pointOption(const OptionReader& o) {
  if (!o.has(QStringLiteral("--start"))) return {};
  const QString text = o.value(QStringLiteral("--start"));
  const QStringList parts = text.split(u',');
  double v[3] = {0, 0, 0};
  bool good = parts.size() == 2 || parts.size() == 3;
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

// A drawing application without a screen, connected as the program connects.
struct HeadlessDrawing {
  ScriptedInteraction ui;
  cad::HeadlessHost host;
  cad::Application application{&host};
  cad::CadConnection connection;

  explicit HeadlessDrawing(const cad::CadPoint& start) {
    host.points.push_back(start);
    application.documents()->Add();
    connection.ConnectCad(ui, [this] { return &application; });
  }

  // Every message shown, as TITLE: TEXT lines.
  void reportMessages(QTextStream& err) const {
    for (const MessageRequest& m : ui.messages) err << m.title << ": " << m.text << '\n';
  }

  int save(const QString& path, QTextStream& err) {
    if (path.isEmpty()) return 0;
    QString error;
    if (!cad::saveDxf(connection.application()->ActiveDocument()->drawing(), path, &error)) {
      err << kPrefix << QStringLiteral("不能写入“%1”：%2").arg(path, error) << '\n';
      return kWriteFailed;
    }
    return 0;
  }
};

int guarded(QTextStream& err, const std::function<int()>& body) {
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
    const int count = countText.toInt(&ok);
    if (!ok) throw UsageError{QStringLiteral("--count 需要整数：“%1”").arg(countText)};
    int groups = 1;
    if (o.has(QStringLiteral("--groups"))) {
      const QString g = o.value(QStringLiteral("--groups"));
      if (g != QLatin1String("1") && g != QLatin1String("10"))
        throw UsageError{QStringLiteral("--groups 只接受 1 或 10：“%1”").arg(g)};
      groups = g.toInt();
    }
    RandomSeeds& seeds = randomDotSeeds();
    if (o.has(QStringLiteral("--seed"))) {
      const QString s = o.value(QStringLiteral("--seed"));
      const qulonglong seed = s.toULongLong(&ok);
      if (!ok || s.startsWith(u'+'))
        throw UsageError{QStringLiteral("--seed 需要非负整数：“%1”").arg(s)};
      seeds.fix(seed);
    }
    const cad::CadPoint start = pointOption(o);
    const QString output = outputOption(o, false);
    if (o.has(QStringLiteral("--db"))) throw UsageError{QStringLiteral("--db 尚不可用")};

    HeadlessDrawing drawing(start);
    DotGeneration generation;
    generation.ui = &drawing.ui;
    DrawRandomGroups(drawing.connection, count, groups, generation, [&](const GeneratedGroup& group) {
      out << group.coordinates << '\n';
    });
    AskToShowWholeDrawing(drawing.connection, drawing.ui);
    out.flush();
    drawing.reportMessages(err);
    return drawing.save(output, err);
  });
}

int runGridTest(const QStringList& args, QTextStream&, QTextStream& err) {
  return guarded(err, [&] {
    const OptionReader o(args, {"--start", "-o"}, {});
    const cad::CadPoint start = pointOption(o);
    const QString output = outputOption(o, true);
    HeadlessDrawing drawing(start);
    DotGridTest(drawing.connection);
    drawing.reportMessages(err);
    return drawing.save(output, err);
  });
}

}  // namespace

const std::vector<ToolCommand>& randomDotCommands() {
  static const std::vector<ToolCommand> commands = {
      {QStringLiteral("random-group"), runRandomGroup},
      {QStringLiteral("grid-test"), runGridTest},
  };
  return commands;
}

}  // namespace parvel::batch
