// The laser and smart OK commands drawing their plans in a headless session.
#include <gtest/gtest.h>

#include "cad/drawing.h"
#include "layout/density/laser_random_layout_window.h"
#include "layout/density/smart_layout_window.h"
#include "layout/headless_session.h"
#include "layout/random_source.h"
#include "placement_test_util.h"

using namespace parvel;

namespace {

// Substring match, because the report lines carry more than the text searched for.
bool lineContains(const QStringList& lines, const QString& text) {
  for (const QString& line : lines)
    if (line.contains(text)) return true;
  return false;
}

// Both modes keep the plan, spec and check for inspection; seedLayoutRandom fixes the shared
// random source.
TEST(PlacementWindows, LaserOkDrawsEveryPlannedDotInsideTheZoneAndReportsIt) {
  for (bool random : {false, true}) {
    HeadlessSession s;
    LaserRandomLayoutWindow w(s.params);
    w.setChecked(LaserRandomLayoutWindow::kRandom, random);
    w.setChecked(LaserRandomLayoutWindow::kUniform, !random);
    w.keepPlan = true;
    seedLayoutRandom(5);
    s.answerPoint(100, 50);
    w.ok(s.context);
    ASSERT_EQ(w.lastOkStop(), OkStop::None);
    ASSERT_GT(w.lastDotCount(), 10000u);
    // One circle per planned dot, with none lost while drawing.
    EXPECT_EQ(s.drawing().count(), w.lastDotCount());
    EXPECT_EQ(w.lastPlan().count(), w.lastDotCount());
    ASSERT_EQ(s.ui.messages.size(), 1u);
    EXPECT_EQ(s.ui.messages[0].text, "网点已创建完毕！要显示全部图形吗？");

    // The start point is the middle of the light-entry edge.
    const LaserLayoutSpec& laserLayout = *w.lastSpec();
    // Plan coordinates are relative to the start point: X runs from it over lengthX, and Y spans
    // widthY centred on it.
    const QRectF extents = s.drawing().extents();
    EXPECT_GE(extents.left(), 100 - 1e-9);
    EXPECT_LE(extents.right(), 100 + laserLayout.lengthX + 1e-9);
    EXPECT_GE(extents.top(), 50 - laserLayout.widthY / 2 - 1e-9);
    EXPECT_LE(extents.bottom(), 50 + laserLayout.widthY / 2 + 1e-9);
    const cad::CircleData first = s.drawing().circle(0);
    // Half the default diameter of 0.05, read as a float.
    EXPECT_DOUBLE_EQ(first.radius, double(0.025f));
    EXPECT_DOUBLE_EQ(first.x, 100 + w.lastPlan().x[0]);

    ASSERT_TRUE(w.lastCheck().has_value());
    // The host report states the dot count.
    EXPECT_TRUE(lineContains(s.host.lines, QString::number(w.lastDotCount()) + "个网点"))
        << s.host.lines.join('\n').toStdString();
  }
}

TEST(PlacementWindows, TableAskingMoreThanTheDotsAllowIsDrawnAtTheDensestAndSaysSo) {
  HeadlessSession s;
  LaserRandomLayoutWindow w(s.params);
  // Row 1, column 3 asks for 150, which is beyond what the defaults allow; the run still draws,
  // names the 104.4 limit in the report and keeps the gap.
  w.table().setText(1, 3, "150");  // the default dot and gap allow 104.4 at most
  w.keepPlan = true;
  s.answerPoint(10, 20);
  w.ok(s.context);
  ASSERT_GT(w.lastDotCount(), 0u);
  EXPECT_TRUE(lineContains(s.host.lines, "超过当前最大104.4")) << s.host.lines.join('\n').toStdString();
  EXPECT_GE(parvel::testing::leastCentreDistance(w.lastPlan(), 0.062), double(0.05f) + double(0.012f) - 1e-9);
}

TEST(PlacementWindows, RunThatDrawsNoDotWarnsAndLeavesTheDrawingAlone) {
  HeadlessSession s;
  LaserRandomLayoutWindow w(s.params);
  w.setChecked(LaserRandomLayoutWindow::kRandom, true);
  // Coverage far below one dot per block anywhere: the blocks stay empty.
  for (int r = 1; r < w.table().rowCount(); ++r) w.table().setText(r, 1, "0.0001");
  w.table().setText(1, 3, "0.0001");
  w.setText("编辑框_区域1", "0.6");
  w.setText("编辑框_区域2", "0.6");
  for (int r = 1; r < w.table().rowCount(); ++r) w.table().setText(r, 1, "0.0001");
  w.table().setText(1, 3, "0.0001");
  s.answerPoint(10, 10);
  w.ok(s.context);
  // Nothing is drawn, and the warning's title and text prefix say so.
  EXPECT_EQ(s.drawing().count(), 0u);
  ASSERT_EQ(s.ui.messages.size(), 1u);
  EXPECT_EQ(s.ui.messages[0].title, "未生成网点");
  EXPECT_TRUE(s.ui.messages[0].text.startsWith("未生成任何网点：")) << s.ui.messages[0].text.toStdString();
}

TEST(PlacementWindows, SmartTableWhoseDotsOverlapIsRefusedBeforeDrawing) {
  HeadlessSession s;
  SmartLayoutWindow w(s.params);
  // A value of 0.5 in cell (1, 3) makes dots overlap, so the smart window refuses before adding
  // any entity.
  w.table().setText(1, 3, "0.5");
  s.answerPoint(10, 20);
  w.ok(s.context);
  EXPECT_EQ(s.drawing().count(), 0u);
  ASSERT_EQ(s.ui.messages.size(), 1u);
  EXPECT_EQ(s.ui.messages[0].title, "未生成网点");
  EXPECT_TRUE(s.ui.messages[0].text.contains("重叠")) << s.ui.messages[0].text.toStdString();

  // The default table draws, each dot as large as the table asks at its centre.
  SmartLayoutWindow fresh(s.params);
  // A fresh window on the same parameters draws from its defaults.
  fresh.keepPlan = true;
  s.answerPoint(10, 20);
  fresh.ok(s.context);
  ASSERT_GT(fresh.lastDotCount(), 1000u);
  EXPECT_EQ(s.drawing().count(), fresh.lastDotCount());
  const TargetField field = fresh.targetField();
  for (std::uint32_t id = 0; id < s.drawing().count(); id += 101) {
    const cad::CircleData c = s.drawing().circle(id);
    // The diameter equals the field value at the centre; the field is sampled at the drawing
    // position less (10, 12), so its y origin lies 8 below the start y of 20. Every 101st circle
    // is checked.
    EXPECT_NEAR(2 * c.radius, field.value(c.x - 10, c.y - 12), 1e-6);
  }
}

TEST(PlacementWindows, ProgressRunsToTheEndAndACancelLeavesTheDrawingAsItWas) {
  for (bool smart : {false, true}) {
    SCOPED_TRACE(smart ? "smart" : "laser");
    HeadlessSession s;
    // Both windows run through their DensityLayoutForm base.
    std::unique_ptr<DensityLayoutForm> w;
    if (smart)
      w = std::make_unique<SmartLayoutWindow>(s.params);
    else
      w = std::make_unique<LaserRandomLayoutWindow>(s.params);
    // This entity exists before OK, so the counts below also show that neither run removes it.
    s.drawing().addCircle(1, 1, 0, 0.5);  // the designer's own entity

    // Run to the end: the shares never go back and end at 1; the drawing
    // step cannot be cancelled.
    std::vector<std::pair<double, bool>> seen;
    // Records every report; returning false asks the run to cancel.
    w->onProgress = [&](double done, bool cancellable) {
      seen.push_back({done, cancellable});
      return !(done > 0.95 && cancellable == false);  // a cancel while drawing is ignored
    };
    s.answerPoint(10, 20);
    w->ok(s.context);
    ASSERT_GE(seen.size(), 3u);
    // Shares never decrease, allowing 1e-12 for rounding.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].first, seen[i - 1].first - 1e-12);
    EXPECT_EQ(seen.back(), (std::pair{1.0, false}));
    const std::size_t drawn = s.drawing().count();
    // drawn includes the entity added before the run.
    EXPECT_GT(drawn, 1000u);

    // Cancelled while planning: not one dot more, and the designer is told.
    int calls = 0;
    // Cancels at the second cancellable report, during planning.
    w->onProgress = [&](double, bool cancellable) { return !(cancellable && ++calls == 2); };
    s.ui.messages.clear();
    s.answerPoint(10, 20);
    w->ok(s.context);
    // The cancelled run adds nothing and removes nothing.
    EXPECT_EQ(s.drawing().count(), drawn);
    ASSERT_EQ(s.ui.messages.size(), 1u);
    EXPECT_TRUE(s.ui.messages[0].text.contains(kPlacementCancelled)) << s.ui.messages[0].text.toStdString();
  }
}

}  // namespace
