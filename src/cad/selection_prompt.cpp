/*
 * Turns answers to the "选择对象:" prompt into entity id lists. selectionFromText tries ALL first,
 * then a W or C box given by two typed points, then a single point, which picks within a small
 * crossing square. SelectObjects asks again and again, merging each answer into the selection with
 * set_union until a blank answer arrives. set_union keeps each id once but needs both lists in
 * ascending order.
 */
#include "selection_prompt.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "automation.h"
#include "drawing.h"
#include "point_input.h"

namespace parvel::cad {

namespace {

std::vector<std::uint32_t> windowSelection(const Drawing& d, const QRectF& r) {
  std::vector<std::uint32_t> ids;
  d.query(r, [&](std::uint32_t id) {
    const QRectF b = d.entityBounds(id);
    // query can report entities that only overlap r; a window keeps only those whose bounds lie
    // wholly inside it.
    if (b.left() >= r.left() && b.right() <= r.right() && b.top() >= r.top() && b.bottom() <= r.bottom())
      ids.push_back(id);
  });
  return ids;
}

std::vector<std::uint32_t> crossingSelection(const Drawing& d, const QRectF& r) {
  // The four corners of r as flat x,y pairs, taken in order around the rectangle.
  const double polygon[] = {r.left(), r.top(), r.right(), r.top(), r.right(), r.bottom(), r.left(), r.bottom()};
  return d.selectCrossingPolygon(polygon);
}

}  // namespace

std::optional<std::vector<std::uint32_t>> selectionFromText(const Drawing& d, QStringView text, double pickSize) {
  const QString t = text.toString().trimmed();
  // Trimmed and compared ignoring case, so " all " also selects everything.
  if (t.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
    std::vector<std::uint32_t> ids;
    ids.reserve(d.liveCount());
    // Erased ids are skipped, so the list holds only live entities, in ascending order.
    for (std::uint32_t id = 0; id < d.count(); ++id)
      if (!d.isErased(id)) ids.push_back(id);
    return ids;
  }
  // Each point must be a single token, so "W 0,0 10,5" matches but "W 0, 0 10,5" does not.
  static const QRegularExpression box(QStringLiteral(R"(^([WwCc])\s+(\S+)\s+(\S+)$)"));
  if (const QRegularExpressionMatch m = box.match(t); m.hasMatch()) {
    const auto a = parseTypedPoint(m.captured(2)), b = parseTypedPoint(m.captured(3));
    if (!a || !b) return std::nullopt;
    // Normalized, so the two corners may be given in either order.
    const QRectF r = QRectF(QPointF(a->x, a->y), QPointF(b->x, b->y)).normalized();
    // Any letter other than W here is C.
    return m.captured(1).compare(QLatin1String("W"), Qt::CaseInsensitive) == 0 ? windowSelection(d, r)
                                                                              : crossingSelection(d, r);
  }
  if (const auto p = parseTypedPoint(t)) {
    // A negative pick size counts as zero; a pick size of 2 at 5,5 checks the square from 4,4 to
    // 6,6.
    const double h = std::max(pickSize, 0.0) / 2;
    return crossingSelection(d, QRectF(QPointF(p->x - h, p->y - h), QPointF(p->x + h, p->y + h)));
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint32_t>> SelectObjects(Document& doc) {
  const Drawing& d = doc.drawing();
  std::vector<std::uint32_t> chosen;
  // A typed point picks within a small square, a thousandth of the drawing.
  const QRectF ext = d.extents();
  // Extents of 200 by 100 give a pick size of 0.2; an empty drawing gives 0.
  const double pick = std::max(ext.width(), ext.height()) * 1e-3;
  while (true) {
    const std::optional<QString> answer = doc.utility()->GetString(QStringLiteral("选择对象:"));
    // Cancelling discards everything chosen so far.
    if (!answer) return std::nullopt;
    if (answer->trimmed().isEmpty()) break;
    const auto found = selectionFromText(d, *answer, pick);
    if (!found) {
      doc.utility()->Prompt(QStringLiteral("无效的选择：输入 ALL、W x1,y1 x2,y2、C x1,y1 x2,y2 或一个点，回车结束"));
      // After an invalid answer the prompt is asked again, and the selection is unchanged.
      continue;
    }
    const std::size_t before = chosen.size();
    std::vector<std::uint32_t> merged;
    merged.reserve(chosen.size() + found->size());
    std::set_union(chosen.begin(), chosen.end(), found->begin(), found->end(), std::back_inserter(merged));
    chosen.swap(merged);
    // With 3 ids already chosen and 4 found, one of them already chosen, this reports 3 new and 6
    // in all.
    doc.utility()->Prompt(QStringLiteral("找到 %1 个，共 %2 个").arg(chosen.size() - before).arg(chosen.size()));
  }
  return chosen;
}

}  // namespace parvel::cad
