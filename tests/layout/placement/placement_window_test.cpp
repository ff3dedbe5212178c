// The laser and smart OK commands drawing their plans in a headless session.
#include <gtest/gtest.h>

#include "cad/drawing.h"
#include "layout/density/laser_random_layout_window.h"
#include "layout/density/smart_layout_window.h"
#include "layout/headless_session.h"
#include "layout/random_source.h"

using namespace parvel;

namespace {

bool lineContains(const QStringList& lines, const QString& text) {
  for (const QString& line : lines)
    if (line.contains(text)) return true;
  return false;
}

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
    EXPECT_EQ(s.drawing().count(), w.lastDotCount());
    EXPECT_EQ(w.lastPlan().count(), w.lastDotCount());
    ASSERT_EQ(s.ui.messages.size(), 1u);
    EXPECT_EQ(s.ui.messages[0].text, "网点已创建完毕！要显示全部图形吗？");

    // The start point is the middle of the light-entry edge.
    const LaserLayoutSpec& spec = *w.lastSpec();
    const QRectF extents = s.drawing().extents();
    EXPECT_GE(extents.left(), 100 - 1e-9);
    EXPECT_LE(extents.right(), 100 + spec.lengthX + 1e-9);
    EXPECT_GE(extents.top(), 50 - spec.widthY / 2 - 1e-9);
    EXPECT_LE(extents.bottom(), 50 + spec.widthY / 2 + 1e-9);
    const cad::CircleData first = s.drawing().circle(0);
    EXPECT_DOUBLE_EQ(first.radius, double(0.025f));
    EXPECT_DOUBLE_EQ(first.x, 100 + w.lastPlan().x[0]);

    ASSERT_TRUE(w.lastCheck().has_value());
    EXPECT_TRUE(lineContains(s.host.lines, QString::number(w.lastDotCount()) + "个网点"))
        << s.host.lines.join('\n').toStdString();
  }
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
  EXPECT_EQ(s.drawing().count(), 0u);
  ASSERT_EQ(s.ui.messages.size(), 1u);
  EXPECT_EQ(s.ui.messages[0].title, "未生成网点");
  EXPECT_TRUE(s.ui.messages[0].text.startsWith("未生成任何网点：")) << s.ui.messages[0].text.toStdString();
}

TEST(PlacementWindows, SmartTableWhoseDotsOverlapIsRefusedBeforeDrawing) {
  HeadlessSession s;
  SmartLayoutWindow w(s.params);
  w.table().setText(1, 3, "0.5");
  s.answerPoint(10, 20);
  w.ok(s.context);
  EXPECT_EQ(s.drawing().count(), 0u);
  ASSERT_EQ(s.ui.messages.size(), 1u);
  EXPECT_EQ(s.ui.messages[0].title, "未生成网点");
  EXPECT_TRUE(s.ui.messages[0].text.contains("重叠")) << s.ui.messages[0].text.toStdString();

  // The default table draws, each dot as large as the table asks at its centre.
  SmartLayoutWindow fresh(s.params);
  fresh.keepPlan = true;
  s.answerPoint(10, 20);
  fresh.ok(s.context);
  ASSERT_GT(fresh.lastDotCount(), 1000u);
  EXPECT_EQ(s.drawing().count(), fresh.lastDotCount());
  const TargetField field = fresh.targetField();
  for (std::uint32_t id = 0; id < s.drawing().count(); id += 101) {
    const cad::CircleData c = s.drawing().circle(id);
    EXPECT_NEAR(2 * c.radius, field.value(c.x - 10, c.y - 12), 1e-6);
  }
}

}  // namespace
