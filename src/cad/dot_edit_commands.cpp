/*
 * Maps command names to handlers that prompt the user, run one dot edit, and report the result.
 * `runDotEditCommand` finds an entry by its trimmed name in any letter case and runs its handler
 * with the table's own spelling of the name. Handlers ask for a selection or a point, then for
 * numbers through `askNumber`; a cancel at any prompt ends the command before any undo step is
 * opened. `asStep` brackets the edit with `beginStep`/`endStep` so it undoes as a whole, then
 * prints the count line and notifies the host window.
 */
#include "dot_edit_commands.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

#include "automation.h"
#include "dot_edits.h"
#include "drawing.h"
#include "selection_prompt.h"

namespace parvel::cad {

namespace {

// A number typed in answer to "PROMPT <default>:"; Enter alone takes the
// default; a text that is no acceptable number is asked again.
std::optional<double> askNumber(Document& doc, const QString& prompt, double fallback,
                                const std::function<bool(double)>& acceptable, const QString& rule) {
  // Keeps asking until an acceptable number arrives or the prompt is cancelled.
  while (true) {
    const std::optional<QString> answer = doc.utility()->GetString(prompt);
    // A cancelled prompt ends the whole command.
    if (!answer) return std::nullopt;
    const QString t = answer->trimmed();
    // With a NaN fallback there is no default. An empty answer then fails to parse, so the rule is
    // printed and the question asked again.
    if (t.isEmpty() && !std::isnan(fallback)) return fallback;
    bool ok = false;
    // The C locale always reads '.' as the decimal point, whatever the user's locale.
    const double v = QLocale::c().toDouble(t, &ok);
    // Text reading as infinity or NaN is refused along with out-of-range values.
    if (ok && std::isfinite(v) && acceptable(v)) return v;
    doc.utility()->Prompt(rule);
  }
}

bool positive(double v) { return v > 0; }

void report(Document& doc, const QString& what, const EditCount& n) {
  QString line = QStringLiteral("%1：已改动 %2 个对象").arg(what).arg(n.changed);
  // The skipped clause is added only when something was skipped.
  if (n.skipped > 0) line += QStringLiteral("，%1 个对象不能转换，保持原样").arg(n.skipped);
  doc.utility()->Prompt(line);
}

// Runs one edit as one undo step and tells the window.
void asStep(Document& doc, const QString& name, const std::function<EditCount()>& edit, const QString& what) {
  Drawing& d = doc.drawing();
  // The edit runs between `beginStep` and `endStep`, so all of its changes undo together. The
  // report and the window notice follow only after the step is closed.
  d.beginStep(name);
  const EditCount n = edit();
  d.endStep();
  report(doc, what, n);
  // The window is notified only when both an application and its host exist.
  if (Application* app = doc.application(); app && app->host()) app->host()->entitiesChanged();
}

using Command = std::function<void(Document&, const QString&)>;

void onSelection(Document& doc, const QString& name, const QString& what,
                 const std::function<EditCount(Drawing&, const std::vector<std::uint32_t>&)>& edit) {
  // A cancelled selection returns before any undo step is opened.
  const auto ids = SelectObjects(doc);
  if (!ids) return;
  asStep(doc, name, [&] { return edit(doc.drawing(), *ids); }, what);
}

struct Entry {
  QString name;
  Command run;
};

// The table is built once, on first use; both public functions read from it.
const std::vector<Entry>& commands() {
  static const std::vector<Entry> all = {
      {QStringLiteral("sr2ec"),
       [](Document& doc, const QString& name) {
         onSelection(doc, name, QStringLiteral("实心矩形->空心矩形"),
                     [](Drawing& d, const auto& ids) { return solidToHollowRectangles(d, ids); });
       }},
      {QStringLiteral("c2pg"),
       [](Document& doc, const QString& name) {
         const auto ids = SelectObjects(doc);
         if (!ids) return;
         // Sides must be an integer from 3 to 1024, so "6.5" is refused because its floor differs;
         // Enter alone gives 6.
         const auto sides = askNumber(
             doc, QStringLiteral("边数 <6>:"), 6, [](double v) { return v >= 3 && v <= 1024 && v == std::floor(v); },
             QStringLiteral("边数须为 3 到 1024 之间的整数"));
         if (!sides) return;
         const auto start = askNumber(
             doc, QStringLiteral("起始角度 <0>:"), 0, [](double) { return true; }, QStringLiteral("需要一个角度"));
         if (!start) return;
         // int(*sides) is exact, since only whole numbers were accepted.
         asStep(doc, name, [&] { return circlesToPolygons(doc.drawing(), *ids, int(*sides), *start); },
                QStringLiteral("圆(椭圆)->多边形"));
       }},
      {QStringLiteral("pg2c"),
       [](Document& doc, const QString& name) {
         onSelection(doc, name, QStringLiteral("正多边形->圆"),
                     [](Drawing& d, const auto& ids) { return polygonsToCircles(d, ids); });
       }},
      {QStringLiteral("c2d"),
       [](Document& doc, const QString& name) {
         onSelection(doc, name, QStringLiteral("空心圆->实心圆"),
                     [](Drawing& d, const auto& ids) { return circlesToFilledDots(d, ids); });
       }},
      {QStringLiteral("d2c"),
       [](Document& doc, const QString& name) {
         onSelection(doc, name, QStringLiteral("实心圆->空心圆"),
                     [](Drawing& d, const auto& ids) { return filledDotsToCircles(d, ids); });
       }},
      {QStringLiteral("GZ2RD"),
       [](Document& doc, const QString& name) {
         const auto ids = SelectObjects(doc);
         if (!ids) return;
         JitterOptions o;
         const auto factor = askNumber(
             doc, QStringLiteral("乱数系数 <0.3>:"), 0.3, [](double v) { return v >= 0 && v <= 1; },
             QStringLiteral("乱数系数须在 0 到 1 之间"));
         if (!factor) return;
         const auto gap = askNumber(
             doc, QStringLiteral("最小间隙 <0.01>:"), 0.01, [](double v) { return v >= 0; },
             QStringLiteral("最小间隙不能为负"));
         if (!gap) return;
         o.factor = *factor;
         o.minGap = *gap;
         // A fresh seed each run, so repeating the command gives a different scatter.
         o.seed = std::random_device{}();
         asStep(doc, name, [&] { return jitterDots(doc.drawing(), *ids, o); }, QStringLiteral("规则点转乱点"));
       }},
      {QStringLiteral("aq"),
       [](Document& doc, const QString& name) {
         // This command works on the area around a picked point, not on a selection.
         const auto centre = doc.utility()->GetPoint(QStringLiteral("指定暗区中心:"));
         if (!centre) return;
         // The NaN fallback gives this prompt no default, so Enter alone asks again.
         const auto radius =
             askNumber(doc, QStringLiteral("指定半径:"), NAN, positive, QStringLiteral("半径须大于 0"));
         if (!radius || std::isnan(*radius)) return;
         const auto factor = askNumber(
             doc, QStringLiteral("放大比例 <1.1>:"), 1.1, positive, QStringLiteral("放大比例须大于 0"));
         if (!factor) return;
         asStep(doc, name, [&] { return brightenDarkZone(doc.drawing(), *centre, *radius, *factor); },
                QStringLiteral("局部暗区调整"));
       }},
      {QStringLiteral("casf"),
       [](Document& doc, const QString& name) {
         const auto ids = SelectObjects(doc);
         if (!ids) return;
         const auto factor = askNumber(
             doc, QStringLiteral("缩放比例 <0.9>:"), 0.9, positive, QStringLiteral("缩放比例须大于 0"));
         if (!factor) return;
         asStep(doc, name, [&] { return scaleDots(doc.drawing(), *ids, *factor); }, QStringLiteral("局部网点缩放"));
       }},
      {QStringLiteral("deldim"),
       [](Document& doc, const QString& name) {
         // Works on the whole drawing with no prompts, but still makes an undo step and a report.
         asStep(doc, name, [&] { return removeDimensions(doc.drawing()); }, QStringLiteral("移除尺寸标注"));
       }},
  };
  return all;
}

}  // namespace

const QStringList& dotEditCommandNames() {
  // Names are kept in table order, built once.
  static const QStringList names = [] {
    QStringList n;
    for (const Entry& e : commands()) n << e.name;
    return n;
  }();
  return names;
}

bool runDotEditCommand(Document& doc, const QString& name) {
  for (const Entry& e : commands()) {
    // For example, " C2PG " matches "c2pg".
    if (e.name.compare(name.trimmed(), Qt::CaseInsensitive) != 0) continue;
    e.run(doc, e.name);
    return true;
  }
  return false;
}

}  // namespace parvel::cad
