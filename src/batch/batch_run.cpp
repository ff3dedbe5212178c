/*
 * Runs the batch tool's main path. The records, cad and random-dot tool commands are handed off
 * before any option parsing. Any other first argument names a design window: its options are
 * parsed and checked against what the window supports, then applied to its form in a headless
 * session. After that its OK is pressed and the drawing is saved as DXF, as a picture, or both. A
 * UsageError thrown inside the try becomes status 2, while write failures and running out of
 * memory become status 1.
 */
#include "batch_run.h"

#include <cmath>
#include <new>
#include <optional>

#include "batch_support.h"
#include "batch_window.h"
#include "cad/cad_connection.h"
#include "cad/drawing_picture.h"
#include "cad/dxf_writer.h"
#include "layout/headless_session.h"
#include "layout/design_run.h"
#include "layout/random_source.h"
#include "luminance_steps.h"
#include "random_dot_commands.h"

namespace parvel::batch {
namespace {

// Appended to the missing-command and unknown-option errors, so the designer sees the full syntax.
const char* const kUsageText =
    "用法: parvel-batch COMMAND [--set CONTROL=TEXT]... [--start X,Y[,Z]] [--seed N]\n"
    "                   [--import-table FILE.csv] [--dump-fields] [--dump-table]\n"
    "                   [--dump-params] [-o OUT.dxf]\n"
    "                   [--picture OUT.png [--picture-size WxH] [--picture-window X1,Y1,X2,Y2]]\n"
    "       parvel-batch laser|smart ... -o OUT.dxf [--dump-target STEP] [--coverage-map OUT.png]\n"
    "       parvel-batch laser|smart ... [--plate EXTRACTION,ABSORPTION[,REFLECTANCE]]\n"
    "                   [--calibrate V1,...,V9] [--optimise] [--predict OUT.png]\n"
    "       parvel-batch smart [--set ...] --db FILE --capture NAME [--today YYYY-MM-DD]\n"
    "       parvel-batch records --db FILE [--today YYYY-MM-DD] STEP...\n"
    "       parvel-batch random-group --count N [--groups 1|10] [--seed S] [--start X,Y[,Z]]\n"
    "                                 [--db FILE] [-o OUT.dxf]\n"
    "       parvel-batch library --db FILE [--dump-tree] [--load ID --dump-grid]\n"
    "       parvel-batch grid-test [--start X,Y[,Z]] -o OUT.dxf\n"
    "       parvel-batch cad [IN.dxf] --command TEXT... [-o OUT.dxf]\n";

// Everything the command line sets. Absent options keep these defaults: an 800×500 picture,
// today's date, no seed and no picture window.
struct Options {
  QString command;
  QList<QPair<QString, QString>> sets;  // control, text
  cad::CadPoint start;
  std::optional<std::uint32_t> seed;
  QString importTable;
  QString output;
  bool dumpFields = false;
  bool dumpTable = false;
  bool dumpParams = false;
  QString picture;
  QSize pictureSize{800, 500};
  std::optional<QRectF> pictureWindow;
  std::optional<double> dumpTarget;  // step
  QString coverageMap;
  QString database;
  std::optional<QString> capture;
  QDate today = QDate::currentDate();
  LuminanceOptions luminance;
};

// Window commands first, then the random-dot tool commands, joined for the error messages that
// list what can be typed.
QString commandNames() {
  QStringList names;
  for (const BatchCommand& c : allCommands()) names << c.name;
  for (const ToolCommand& c : randomDotCommands()) names << c.name;
  return names.join(QStringLiteral(", "));
}

// Takes two or three comma-separated finite numbers, with blanks around each trimmed. A missing Z
// stays 0, so "10, 20" gives (10, 20, 0), and "1,2,3,4" is refused.
std::optional<cad::CadPoint> parsePoint(const QString& text) {
  const QStringList parts = text.split(u',');
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  double v[3] = {0, 0, 0};
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v[i])) return std::nullopt;
  }
  return cad::CadPoint{v[0], v[1], v[2]};
}

Options parseOptions(const QStringList& args) {
  Options o;
  // A first argument starting with '-' is refused rather than taken as the command, so the command
  // must always come first.
  if (args.isEmpty() || args[0].startsWith(u'-'))
    throw UsageError{QStringLiteral("缺少命令（可用：%1）\n").arg(commandNames()) + kUsageText};
  o.command = args[0];
  bool seenStart = false, seenSeed = false;
  for (int i = 1; i < args.size(); ++i) {
    const QString& option = args[i];
    // Takes the next argument as this option's value by advancing i, so the loop does not read it
    // again as an option. Throws when the option is the last argument.
    auto value = [&]() -> QString {
      if (i + 1 >= args.size()) throw UsageError{QStringLiteral("%1 后缺少值").arg(option)};
      return args[++i];
    };
    // Used for --start and --seed, where a repeat is an error instead of the last value winning.
    auto once = [&](bool& seen) {
      if (seen) throw UsageError{QStringLiteral("%1 只能给出一次").arg(option)};
      seen = true;
    };
    if (option == QLatin1String("--set")) {
      const QString assignment = value();
      // An eq of 0 or below rejects both a missing '=' and an empty control name. The text after
      // '=' may be empty, so "W=" sets W to empty text. --set may repeat, and the assignments are
      // kept in order.
      const qsizetype eq = assignment.indexOf(u'=');
      if (eq <= 0)
        throw UsageError{QStringLiteral("--set 需要 CONTROL=TEXT 的形式：“%1”").arg(assignment)};
      o.sets.append({assignment.left(eq), assignment.mid(eq + 1)});
    } else if (option == QLatin1String("--start")) {
      once(seenStart);
      const QString text = value();
      const auto point = parsePoint(text);
      if (!point) throw UsageError{QStringLiteral("--start 需要 X,Y 或 X,Y,Z 形式的数：“%1”").arg(text)};
      o.start = *point;
    } else if (option == QLatin1String("--seed")) {
      once(seenSeed);
      const QString text = value();
      bool ok = false;
      const qulonglong seed = text.toULongLong(&ok);
      // toULongLong accepts a leading '+', so it is refused here explicitly. The upper bound keeps
      // the value within 32 bits, so 4294967296 is refused.
      if (!ok || seed > 0xFFFFFFFFull || text.startsWith(u'+'))
        throw UsageError{QStringLiteral("--seed 需要 0 到 4294967295 之间的整数：“%1”").arg(text)};
      o.seed = std::uint32_t(seed);
    } else if (option == QLatin1String("-o")) {
      if (!o.output.isEmpty()) throw UsageError{QStringLiteral("-o 只能给出一次")};
      o.output = value();
      // Repeats are detected by a non-empty stored name, so an empty name must be refused as well;
      // otherwise a second -o would get through.
      if (o.output.isEmpty()) throw UsageError{QStringLiteral("-o 需要文件名")};
    } else if (option == QLatin1String("--picture")) {
      if (!o.picture.isEmpty()) throw UsageError{QStringLiteral("--picture 只能给出一次")};
      o.picture = value();
      if (o.picture.isEmpty()) throw UsageError{QStringLiteral("--picture 需要文件名")};
    } else if (option == QLatin1String("--picture-size")) {
      const QString text = value();
      // Splits on a lowercase 'x' only, so "800X500" gives one part and fails. Both sides must be
      // integers from 16 to 8000.
      const QStringList parts = text.split(u'x');
      bool okW = false, okH = false;
      const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
      const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
      if (!okW || !okH || w < 16 || h < 16 || w > 8000 || h > 8000)
        throw UsageError{QStringLiteral("--picture-size 需要 16 到 8000 之间的 宽x高：“%1”").arg(text)};
      o.pictureSize = QSize(w, h);
    } else if (option == QLatin1String("--picture-window")) {
      const QString text = value();
      const QStringList parts = text.split(u',');
      double v[4] = {0, 0, 0, 0};
      bool ok = parts.size() == 4;
      for (int i = 0; ok && i < 4; ++i) {
        v[i] = parts[i].trimmed().toDouble(&ok);
        ok = ok && std::isfinite(v[i]);
      }
      // A zero width or height is refused. The corners may come in any order, because normalized()
      // orders them: 10,10,0,0 becomes the rectangle from (0,0) to (10,10).
      if (!ok || v[0] == v[2] || v[1] == v[3])
        throw UsageError{QStringLiteral("--picture-window 需要 X1,Y1,X2,Y2 四个数围成的窗口：“%1”").arg(text)};
      o.pictureWindow = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])).normalized();
    } else if (option == QLatin1String("--import-table")) {
      if (!o.importTable.isEmpty()) throw UsageError{QStringLiteral("--import-table 只能给出一次")};
      o.importTable = value();
      if (o.importTable.isEmpty()) throw UsageError{QStringLiteral("--import-table 需要文件名")};
    } else if (option == QLatin1String("--db")) {
      if (!o.database.isEmpty()) throw UsageError{QStringLiteral("--db 只能给出一次")};
      o.database = value();
      if (o.database.isEmpty()) throw UsageError{QStringLiteral("--db 需要文件名")};
    } else if (option == QLatin1String("--capture")) {
      // An optional rather than an emptiness test, so an empty capture name still counts as given
      // once.
      if (o.capture) throw UsageError{QStringLiteral("--capture 只能给出一次")};
      o.capture = value();
    } else if (option == QLatin1String("--today")) {
      // Unlike most options, --today may repeat, and the last date wins.
      o.today = parseDateOption(option, value());
    } else if (option == QLatin1String("--dump-fields")) {
      o.dumpFields = true;
    } else if (option == QLatin1String("--dump-table")) {
      o.dumpTable = true;
    } else if (option == QLatin1String("--dump-params")) {
      o.dumpParams = true;
    } else if (option == QLatin1String("--dump-target")) {
      const QString text = value();
      bool ok = false;
      const double step = text.toDouble(&ok);
      // Zero and negative steps are refused, as is anything that is not a finite number.
      if (!ok || !std::isfinite(step) || !(step > 0))
        throw UsageError{QStringLiteral("--dump-target 需要大于0的步长：“%1”").arg(text)};
      o.dumpTarget = step;
    } else if (option == QLatin1String("--coverage-map")) {
      if (!o.coverageMap.isEmpty()) throw UsageError{QStringLiteral("--coverage-map 只能给出一次")};
      o.coverageMap = value();
      if (o.coverageMap.isEmpty()) throw UsageError{QStringLiteral("--coverage-map 需要文件名")};
    } else if (parseLuminanceOption(option, value, o.luminance)) {
    } else {
      // Reached only when the luminance options do not claim the option either.
      // parseLuminanceOption is handed the same value lambda, so any value it takes advances i
      // just as it does here.
      throw UsageError{QStringLiteral("未知选项“%1”\n").arg(option) + kUsageText};
    }
  }
  // These cross-option checks come after the loop because options may arrive in any order.
  if (o.capture && o.database.isEmpty())
    throw UsageError{QStringLiteral("--capture 需要 --db 指明数据库文件")};
  // The target dump and the coverage map both come from the OK, and the OK is only pressed when -o
  // or --picture is given.
  if ((o.dumpTarget || !o.coverageMap.isEmpty()) && o.output.isEmpty() && o.picture.isEmpty())
    throw UsageError{QStringLiteral("--dump-target 和 --coverage-map 说明确定命令的布点，需要同时给出 -o")};
  if (o.dumpParams && o.output.isEmpty() && o.picture.isEmpty())
    throw UsageError{QStringLiteral("--dump-params 打印确定命令填写的参数，需要同时给出 -o")};
  return o;
}

// Applies one --set as the designer's typing or clicking would.
void applySet(DesignForm& form, const QString& name, const QString& text) {
  // An unknown or disabled control is a usage error. Because the enabled state is checked at each
  // --set, the order of the --set options can matter.
  if (!form.has(name)) throw UsageError{QStringLiteral("窗口中没有控件“%1”").arg(name)};
  const Control& c = form.control(name);
  if (!c.enabled) throw UsageError{QStringLiteral("控件“%1”已禁用，不能设置").arg(name)};
  switch (c.kind) {
    case ControlKind::Edit:
      form.setText(name, text);
      return;
    case ControlKind::Combo: {
      // The item text is tried first and a 0-based index second, so an item whose text is a number
      // wins over the index. With items {"5","10"}, "1" is not an item, so it selects index 1,
      // which is "10"; "5" selects index 0.
      qsizetype index = c.items.indexOf(text);
      if (index < 0) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (ok && n >= 0 && n < c.items.size() && !text.startsWith(u'+')) index = n;
      }
      if (index < 0)
        throw UsageError{QStringLiteral("“%1”不是控件“%2”的选项（可选：%3，或从0起的序号）")
                             .arg(text, name, c.items.join(QStringLiteral("、")))};
      form.select(name, int(index));
      return;
    }
    case ControlKind::Check:
    case ControlKind::Radio:
      // Only the exact strings "1" and "0" are accepted; "true" or " 1" are refused.
      if (text != QLatin1String("1") && text != QLatin1String("0"))
        throw UsageError{QStringLiteral("控件“%1”只接受 1 或 0：“%2”").arg(name, text)};
      form.setChecked(name, text == QLatin1String("1"));
      return;
    // Groups, pictures and every other kind cannot be set.
    default:
      throw UsageError{QStringLiteral("控件“%1”不能输入").arg(name)};
  }
}

// Prints the controls in the form's order, as NAME=VALUE. A combo prints its selected index rather
// than its text, and applySet accepts that index back. A group prints its caption only when the
// window lists it in captionGroups.
void dumpFields(const FormModel& form, const QStringList& captionGroups, QTextStream& out) {
  for (const Control& c : form.controls()) {
    switch (c.kind) {
      case ControlKind::Group:
        if (captionGroups.contains(c.name)) out << c.name << '=' << c.text << '\n';
        break;
      case ControlKind::Edit:
      case ControlKind::Picture: out << c.name << '=' << c.text << '\n'; break;
      case ControlKind::Combo: out << c.name << '=' << c.selected << '\n'; break;
      case ControlKind::Check:
      case ControlKind::Radio: out << c.name << '=' << (c.checked ? 1 : 0) << '\n'; break;
      default: break;
    }
  }
}

}  // namespace

int runBatch(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const QString prefix = QStringLiteral("parvel-batch: ");
  // These are dispatched before parseOptions because they have their own argument syntax, which
  // parseOptions would reject.
  if (!arguments.isEmpty() && arguments[0] == u"records") return runRecords(arguments.mid(1), out, err);
  if (!arguments.isEmpty() && arguments[0] == u"cad") return runCad(arguments.mid(1), out, err);
  if (!arguments.isEmpty())
    for (const ToolCommand& c : randomDotCommands())
      if (c.name == arguments[0]) return c.run(arguments.mid(1), out, err);
  try {
    const Options options = parseOptions(arguments);
    const BatchCommand* command = nullptr;
    for (const BatchCommand& c : allCommands())
      if (c.name == options.command) command = &c;
    if (!command)
      throw UsageError{QStringLiteral("未知命令“%1”（可用：%2）").arg(options.command, commandNames())};

    std::unique_ptr<BatchWindow> window = command->create();
    // The support checks run before any --set is applied, so an unsupported option fails before
    // the form changes.
    if ((!options.importTable.isEmpty() || options.dumpTable) && !window->supportsTable())
      throw UsageError{QStringLiteral("%1 窗口没有数据表，不能使用 --import-table 或 --dump-table")
                           .arg(options.command)};
    if (options.dumpTarget && !window->supportsTarget())
      throw UsageError{QStringLiteral("%1 窗口没有目标场，不能使用 --dump-target").arg(options.command)};
    if (!options.coverageMap.isEmpty() && !window->supportsCoverageMap())
      throw UsageError{QStringLiteral("%1 窗口没有覆盖率，不能使用 --coverage-map").arg(options.command)};
    // Seeded after the window is created but before any --set, import or OK, so their random draws
    // follow the given seed.
    if (options.seed) seedLayoutRandom(*options.seed);

    // A drawing application without a screen: the point prompt is answered
    // with --start, every question with its first button (OK).
    HeadlessSession session;
    // The only point answer, taken by the first point prompt that the OK raises.
    session.host.points.push_back(options.start);
    ScriptedInteraction& ui = session.ui;
    cad::CadConnection& connection = session.cad;
    LayoutParams& params = session.params;
    DesignContext& context = session.context;

    DesignForm& form = window->form();
    // The assignments are applied in command-line order, so a later --set of the same control
    // overrides an earlier one.
    for (const auto& [name, text] : options.sets) applySet(form, name, text);
    if (!options.importTable.isEmpty()) {
      QString error;
      if (!window->importTable(options.importTable, context, &error))
        throw UsageError{QStringLiteral("不能导入“%1”：%2").arg(options.importTable, error)};
    }
    if (options.capture) {
      if (!window->supportsCapture())
        throw UsageError{QStringLiteral("%1 窗口没有“设计数据入库”").arg(options.command)};
      session.database.path = options.database;
      // Remembers how many messages existed, so only the ones the capture shows are printed, and
      // they are printed whether or not it stored.
      const std::size_t shown = ui.messages.size();
      const bool stored = window->captureRecord(session, *options.capture, options.today);
      printMessages(ui, shown, err);
      if (!stored) {
        err << prefix << QStringLiteral("设计记录未能写入“%1”").arg(options.database) << '\n';
        return kWriteFailed;
      }
    }
    if (options.luminance.any()) {
      DensityLayoutForm* density = window->densityForm();
      if (!density)
        throw UsageError{QStringLiteral("%1 窗口没有区域表，不能预测亮度").arg(options.command)};
      const int status = runLuminance(*density, options.luminance, out, err);
      if (status != 0) return status;
    }
    if (options.dumpFields) dumpFields(form, window->captionGroups(), out);
    if (options.dumpTable)
      for (const QString& line : window->dumpTable()) out << line << '\n';
    // Without -o or --picture the run stops here and the OK is never pressed; the dumps above are
    // its whole output.
    if (options.output.isEmpty() && options.picture.isEmpty()) return 0;

    // The entity count and the message count are taken just before the OK, so the run can tell
    // whether the OK drew anything and which messages it showed.
    const std::size_t before = drawingEntityCount(connection);
    const std::size_t shownBefore = ui.messages.size();
    form.ok(context);
    if (options.dumpParams) window->dumpParams(out, params);
    if (options.dumpTarget) window->dumpTarget(*options.dumpTarget, out);
    out.flush();
    // Only the count is compared. An OK that draws nothing ends through the window's
    // endWithoutDots, with the messages shown since shownBefore, and no file is written.
    if (drawingEntityCount(connection) == before) {
      const std::vector<MessageRequest> shown(ui.messages.begin() + long(shownBefore), ui.messages.end());
      return window->endWithoutDots(shown, err);
    }
    window->reportPlacement(err);
    QString error;
    // The coverage map is written first. If it fails, the run returns before the DXF and the
    // picture are written.
    if (!options.coverageMap.isEmpty() && !window->writeCoverageMap(options.coverageMap, &error, err)) {
      err << prefix << QStringLiteral("不能写入“%1”：%2").arg(options.coverageMap, error) << '\n';
      return kWriteFailed;
    }
    cad::Document* document = connection.application()->ActiveDocument();
    // The DXF is written before the picture, so a failed DXF write also leaves no picture.
    if (!options.output.isEmpty() && !cad::saveDxf(document->drawing(), options.output, &error)) {
      err << prefix << QStringLiteral("不能写入“%1”：%2").arg(options.output, error) << '\n';
      return kWriteFailed;
    }
    if (!options.picture.isEmpty() &&
        !cad::saveDrawingPicture(document->drawing(), options.picture, options.pictureSize,
                                 options.pictureWindow, &error)) {
      err << prefix << QStringLiteral("不能写入“%1”：%2").arg(options.picture, error) << '\n';
      return kWriteFailed;
    }
    return 0;
  } catch (const UsageError& e) {
    err << prefix << e.message << '\n';
    return kUsage;
  } catch (const std::bad_alloc&) {
    // A field within the limits can still outgrow this machine's memory.
    err << prefix << QStringLiteral("内存不足，未写文件") << '\n';
    // Memory exhaustion is reported with the same status as a failed write.
    return kWriteFailed;
  }
}

}  // namespace parvel::batch
