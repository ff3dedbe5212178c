/*
 * Tests LShapeLayoutWindow without a screen. Controls are found by name, and their label, text,
 * items and enabled, checked and visible states are read back. ok() runs against a HeadlessCad
 * context that answers the start-point prompt from host.points and records the parameters,
 * messages and entities it gets.
 */
#include "layout/linear/lshape_layout_window.h"

#include <gtest/gtest.h>

#include "headless_cad.h"

using namespace parvel;
using parvel::testing::HeadlessCad;

namespace {

TEST(LShapeLayoutWindow, FieldsStartWithTheirLabelsAndDefaults) {
  struct Case { const char* name; const char* label; const char* text; };
  // Each size, pitch and area edit box, with its label and its default text.
  const Case cases[] = {
      {"编辑框_圆1", "入光点直径", "0.2"}, {"编辑框_圆2", "右下点直径", "0.3"},
      {"编辑框_圆3", "左上点直径", "0.3"}, {"编辑框_圆4", "右上点直径", "0.5"},
      {"编辑框_椭圆1", "入光点X轴长", "0.1"}, {"编辑框_椭圆2", "入光点Y轴高", "0.1"},
      {"编辑框_椭圆3", "右下点X轴长", "0.2"}, {"编辑框_椭圆4", "右下点Y轴高", "0.3"},
      {"编辑框_椭圆5", "左上点X轴长", "0.2"}, {"编辑框_椭圆6", "左上点Y轴高", "0.3"},
      {"编辑框_椭圆7", "右上点X轴长", "0.5"}, {"编辑框_椭圆8", "右上点Y轴高", "0.7"},
      {"编辑框_矩形1", "入光点X长度", "0.1"}, {"编辑框_矩形2", "入光点Y高度", "0.1"},
      {"编辑框_矩形3", "右下点X长度", "0.2"}, {"编辑框_矩形4", "右下点Y高度", "0.3"},
      {"编辑框_矩形5", "左上点X长度", "0.2"}, {"编辑框_矩形6", "左上点Y高度", "0.3"},
      {"编辑框_矩形7", "右上点X长度", "0.5"}, {"编辑框_矩形8", "右上点Y高度", "0.7"},
      {"编辑框_多边形1", "入光点对角线长", "0.1"}, {"编辑框_多边形2", "右下点对角线长", "0.2"},
      {"编辑框_多边形3", "左上点对角线长", "0.2"}, {"编辑框_多边形4", "右上点对角线长", "0.5"},
      {"编辑框_多边形5", "正多边形边数", "5"}, {"编辑框_多边形6", "中心到顶点角度", "45"},
      {"编辑框_间距1", "X轴最初间距", "1"}, {"编辑框_间距2", "X轴最终间距", "0.7"},
      {"编辑框_间距3", "Y轴最初间距", "1"}, {"编辑框_间距4", "Y轴最终间距", "0.7"},
      {"编辑框_区域1", "X轴向长度", "20"}, {"编辑框_区域2", "Y轴向长度", "15"},
  };
  LShapeLayoutWindow w;
  EXPECT_EQ(w.caption(), "L型入射光源-网点线性排列");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(w.control(c.name).label, c.label);
    EXPECT_EQ(w.text(c.name), c.text);
    EXPECT_TRUE(w.enabled(c.name));
  }
  // The item order gives the shape index that select() and the generator use.
  EXPECT_EQ(w.control("组合框_网点形状选择").items, (QStringList{"圆形", "椭圆形", "矩形", "正多边形"}));
  EXPECT_FALSE(w.enabled("选择框_双面光源"));
  EXPECT_FALSE(w.checked("选择框_双面光源"));
  EXPECT_FALSE(w.enabled("单选框_弧形"));
  EXPECT_FALSE(w.enabled("单选框_曲线"));
  // Only the 交叉 radio starts checked, which matches the staggered example picture checked below.
  EXPECT_TRUE(w.checked("单选框_交叉"));
  EXPECT_EQ(w.text("标签_绘制说明"), "1.从左往右进行绘制\n\n2.初始点常指最小点\n\n3.最终点常指最大点");
  EXPECT_EQ(w.text("图片框_参数说明"), "sketch_circle");
  EXPECT_EQ(w.text("图片框_图形示例"), "example_one_staggered");
  // Only the selected shape's parameter group is shown, and index 0 is the circle.
  EXPECT_TRUE(w.visible("分组框_圆形参数"));
  EXPECT_FALSE(w.visible("分组框_矩形参数"));
}

TEST(LShapeLayoutWindow, PicturesFollowShapeAndArrangement) {
  LShapeLayoutWindow w;
  // Index 2 switches both the parameter sketch and the shown group to the rectangle.
  w.select("组合框_网点形状选择", 2);
  EXPECT_EQ(w.text("图片框_参数说明"), "sketch_rectangle");
  EXPECT_TRUE(w.visible("分组框_矩形参数"));
  EXPECT_FALSE(w.visible("分组框_圆形参数"));
  // The example picture follows the arrangement radios.
  w.setChecked("单选框_竖直", true);
  EXPECT_EQ(w.text("图片框_图形示例"), "example_one_vertical");
  w.setChecked("单选框_交叉", true);
  EXPECT_EQ(w.text("图片框_图形示例"), "example_one_staggered");
}

TEST(LShapeLayoutWindow, InitialPitchIsCopiedToTheFinalPitch) {
  LShapeLayoutWindow w;
  // An initial pitch's raw text is copied into the final pitch without parsing, so even "abc"
  // passes; the copy only goes one way.
  w.setText("编辑框_间距1", "0.8");
  EXPECT_EQ(w.text("编辑框_间距2"), "0.8");
  w.setText("编辑框_间距3", "abc");
  EXPECT_EQ(w.text("编辑框_间距4"), "abc");
  w.setText("编辑框_间距2", "0.6");  // the final pitch copies nothing back
  EXPECT_EQ(w.text("编辑框_间距1"), "0.8");
  w.setText("编辑框_间距4", "0.5");
  EXPECT_EQ(w.text("编辑框_间距3"), "abc");
}

TEST(LShapeLayoutWindow, OkFillsFifteenSlotsByShape) {
  struct Case { int shape; double s[8]; };
  const Case cases[] = {
      {0, {0.2f, 0.2f, 0.3f, 0.3f, 0.3f, 0.3f, 0.5f, 0.5f}},
      {1, {0.1f, 0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.5f, 0.7f}},
      {2, {0.1f, 0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.5f, 0.7f}},
      {3, {0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    HeadlessCad fx;
    // One queued point answers the start-point prompt that ok() issues.
    fx.host.points.push_back(cad::CadPoint{});
    LShapeLayoutWindow w;
    w.select("组合框_网点形状选择", c.shape);
    w.setText("编辑框_椭圆8", "0.75");  // only the ellipse reads it
    w.ok(fx.context);
    // Slots run from 1 to 15: 1-8 hold the selected shape's sizes, and 9-14 hold the default pitch
    // and area values.
    ASSERT_EQ(fx.params.size(), 15);
    for (int slot = 1; slot <= 8; ++slot)
      EXPECT_EQ(fx.params[slot], c.shape == 1 && slot == 8 ? double(0.75f) : c.s[slot - 1]) << slot;
    EXPECT_EQ(fx.params[9], 1.0);
    EXPECT_EQ(fx.params[10], double(0.7f));
    EXPECT_EQ(fx.params[11], 1.0);
    EXPECT_EQ(fx.params[12], double(0.7f));
    EXPECT_EQ(fx.params[13], 20.0);
    EXPECT_EQ(fx.params[14], 15.0);
    EXPECT_EQ(fx.params[15], 0.0);
    EXPECT_GT(fx.drawing().count(), 0u);
    // A successful run ends with exactly one message, the completion question.
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].text, "网点已创建完毕！要显示全部图形吗？");
    EXPECT_EQ(fx.host.prompts, QStringList{"请输入起始点:"});
  }
}

// Pitches of 0.5 and -0.5 reach the generator's empty-field refusal; the window shows it as a
// warning, writes the banner to the host lines and draws nothing.
TEST(LShapeLayoutWindow, XPitchesSummingToZeroWarnInsteadOfDrawing) {
  HeadlessCad fx;
  fx.host.points.push_back(cad::CadPoint{});
  LShapeLayoutWindow w;
  w.setText("编辑框_间距1", "0.5");
  w.setText("编辑框_间距2", "-0.5");
  w.ok(fx.context);
  EXPECT_EQ(fx.drawing().count(), 0u);
  ASSERT_EQ(fx.ui.messages.size(), 1u);
  EXPECT_EQ(fx.ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(fx.ui.messages[0].text.startsWith("未生成任何网点："));
  EXPECT_TRUE(fx.host.lines.contains(cad::CadConnection::bannerText()));
}

}  // namespace
