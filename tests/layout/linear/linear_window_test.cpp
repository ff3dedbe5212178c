#include "layout/linear/linear_layout_window.h"

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "headless_cad.h"
#include "layout/linear/layout_pictures.h"

using namespace parvel;
using parvel::testing::HeadlessCad;

namespace {

struct FieldCase {
  const char* name;
  const char* label;
  const char* text;
  const char* group;
};

TEST(LinearLayoutWindow, EveryFieldStartsWithItsLabelDefaultAndGroup) {
  const FieldCase cases[] = {
      {"编辑框_圆1", "初始点直径", "0.05", "分组框_圆形参数"},
      {"编辑框_圆2", "最终点直径", "0.12", "分组框_圆形参数"},
      {"编辑框_椭圆1", "初始X轴长度", "0.05", "分组框_椭圆形参数"},
      {"编辑框_椭圆2", "初始Y轴宽度", "0.04", "分组框_椭圆形参数"},
      {"编辑框_椭圆3", "最终X轴长度", "0.12", "分组框_椭圆形参数"},
      {"编辑框_椭圆4", "最终Y轴宽度", "0.10", "分组框_椭圆形参数"},
      {"编辑框_矩形1", "初始X长度", "0.05", "分组框_矩形参数"},
      {"编辑框_矩形2", "初始Y宽度", "0.05", "分组框_矩形参数"},
      {"编辑框_矩形3", "最终X长度", "0.15", "分组框_矩形参数"},
      {"编辑框_矩形4", "最终Y宽度", "0.15", "分组框_矩形参数"},
      {"编辑框_多边形1", "初始对角线长度", "0.06", "分组框_正多边形参数"},
      {"编辑框_多边形2", "最终对角线长度", "0.13", "分组框_正多边形参数"},
      {"编辑框_多边形3", "正多边形边数", "5", "分组框_正多边形参数"},
      {"编辑框_多边形4", "中心到顶点角度", "45", "分组框_正多边形参数"},
      {"编辑框_间距1", "X轴最初间距", "0.18", "分组框_X轴间距"},
      {"编辑框_间距2", "X轴最终间距", "0.14", "分组框_X轴间距"},
      {"编辑框_间距3", "Y轴最初间距", "0.22", "分组框_Y轴间距"},
      {"编辑框_间距4", "Y轴最终间距", "0.15", "分组框_Y轴间距"},
      {"编辑框_区域1", "X轴向长度", "10", "分组框_网点区域"},
      {"编辑框_区域2", "Y轴向长度", "8", "分组框_网点区域"},
  };
  LinearLayoutWindow w;
  EXPECT_EQ(w.caption(), "单(双)面入射光源-网点线性排列");
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Control& control = w.control(c.name);
    EXPECT_EQ(control.kind, ControlKind::Edit);
    EXPECT_EQ(control.label, c.label);
    EXPECT_EQ(control.text, c.text);
    EXPECT_EQ(control.group, c.group);
    EXPECT_TRUE(control.enabled);
  }
  EXPECT_EQ(w.control("分组框_X轴间距").group, "分组框_公共参数");
  EXPECT_EQ(w.control("分组框_公共参数").text, "公共参数");
  EXPECT_EQ(w.control("分组框_形状及排列").text, "网点形状及排列方式");
}

TEST(LinearLayoutWindow, ShapeListArrangementsAndOptionsStartAsGiven) {
  LinearLayoutWindow w;
  const Control& shapes = w.control("组合框_网点形状选择");
  EXPECT_EQ(shapes.label, "请选择网点形状：");
  EXPECT_EQ(shapes.items, (QStringList{"圆形", "椭圆形", "45度实心矩形", "正多边形"}));
  EXPECT_EQ(shapes.selected, 0);
  EXPECT_TRUE(w.checked("单选框_交叉"));
  EXPECT_FALSE(w.checked("单选框_竖直"));
  EXPECT_FALSE(w.enabled("单选框_弧形"));
  EXPECT_FALSE(w.enabled("单选框_曲线"));
  EXPECT_EQ(w.control("单选框_交叉").label, "交叉排列");
  EXPECT_EQ(w.control("单选框_竖直").label, "竖直排列");
  EXPECT_FALSE(w.checked("选择框_双面光源"));
  EXPECT_EQ(w.control("选择框_双面光源").label, "双面入射光源");
  EXPECT_FALSE(w.checked("选择框_乱数排列"));
  EXPECT_EQ(w.control("选择框_乱数排列").label, "乱数排列");
  EXPECT_EQ(w.control("按钮_确定").label, "确  定");
  EXPECT_EQ(w.control("按钮_取消").label, "取  消");
  EXPECT_EQ(w.text("标签_绘制说明"), "1.从左到右进行绘制\n\n2.初始点常指最小点\n\n3.最终点常指最大点");
  EXPECT_EQ(w.control("分组框_参数说明").geometry.topLeft(), QPoint(168, 64));
  EXPECT_EQ(w.control("分组框_图形示例").geometry.topLeft(), QPoint(328, 64));
}

TEST(LinearLayoutWindow, OnlyTheCurrentShapeGroupShowsWithItsSketch) {
  const char* sketches[] = {"sketch_circle", "sketch_ellipse", "sketch_rectangle", "sketch_polygon"};
  LinearLayoutWindow w;
  const QRect place = w.control(ShapeLayoutForm::shapeGroups()[0]).geometry;
  for (int shape : {0, 3, 1, 2, 0}) {
    SCOPED_TRACE(shape);
    w.select("组合框_网点形状选择", shape);
    for (int g = 0; g < 4; ++g) {
      const Control& group = w.control(ShapeLayoutForm::shapeGroups()[g]);
      EXPECT_EQ(group.visible, g == shape);
      EXPECT_EQ(group.geometry, place);
      EXPECT_EQ(group.geometry.left(), 8);
      EXPECT_EQ(group.geometry.width(), 568);
    }
    EXPECT_EQ(w.text("图片框_参数说明"), sketches[shape]);
  }
}

TEST(LinearLayoutWindow, ExamplePictureFollowsArrangementAndSides) {
  struct Case { const char* click; bool twoSided; const char* picture; };
  const Case cases[] = {
      {"单选框_竖直", false, "example_one_vertical"},
      {"单选框_交叉", false, "example_one_staggered"},
      {"单选框_竖直", true, "example_two_vertical"},
      {"单选框_交叉", true, "example_two_staggered"},
  };
  for (const Case& c : cases) {
    LinearLayoutWindow w;
    EXPECT_EQ(w.text("图片框_图形示例"), "example_one_staggered");
    w.setChecked("选择框_双面光源", c.twoSided);
    w.setChecked(c.click, true);
    EXPECT_EQ(w.text("图片框_图形示例"), c.picture) << c.click << " two-sided " << c.twoSided;
  }
  // With neither enabled arrangement selected the picture stays as it was.
  LinearLayoutWindow w;
  w.setChecked("单选框_交叉", false);
  w.setChecked("选择框_双面光源", true);
  EXPECT_EQ(w.text("图片框_图形示例"), "example_one_staggered");
}

void expectCoupled(const LinearLayoutWindow& w, const QStringList& circleAndPitches) {
  EXPECT_EQ(w.text("编辑框_圆2"), circleAndPitches[0]);
  EXPECT_EQ(w.text("编辑框_间距4"), circleAndPitches[1]);
  EXPECT_EQ(w.text("编辑框_间距2"), circleAndPitches[2]);
  EXPECT_EQ(w.text("编辑框_间距1"), circleAndPitches[3]);
  EXPECT_EQ(w.text("编辑框_间距3"), circleAndPitches[4]);
}

TEST(LinearLayoutWindow, ZoneLengthSetsFinalCircleAndPitchesStepByStep) {
  LinearLayoutWindow one;
  one.setText("编辑框_区域1", "1");
  one.setText("编辑框_区域1", "10");
  expectCoupled(one, {"0.03", "0.05", "0.043", "0.093", "0.12"});

  LinearLayoutWindow two;
  two.setChecked("选择框_双面光源", true);
  two.setText("编辑框_区域1", "50");
  expectCoupled(two, {"0.08", "0.1", "0.087", "0.137", "0.17"});
}

TEST(LinearLayoutWindow, ZoneLengthOfZeroMagnitudeChangesNothingElse) {
  for (const char* text : {"0", "0.0000001", "-1e-7", "abc", ""}) {
    LinearLayoutWindow w;
    w.setText("编辑框_区域1", text);
    expectCoupled(w, {"0.12", "0.15", "0.14", "0.18", "0.22"});
  }
  LinearLayoutWindow w;  // just above the tolerance does couple
  w.setText("编辑框_区域1", "0.0000002");
  EXPECT_EQ(w.text("编辑框_圆2"), "0.00");
}

TEST(LinearLayoutWindow, BarWidthsSetThePitches) {
  for (const char* field : {"编辑框_矩形1", "编辑框_矩形2", "编辑框_矩形3", "编辑框_矩形4"}) {
    LinearLayoutWindow w;
    w.setText(field, w.text(field) + "0");  // same number, new text: the rule runs
    EXPECT_EQ(w.text("编辑框_间距1"), "0.05") << field;
    EXPECT_EQ(w.text("编辑框_间距2"), "0.12");
    EXPECT_EQ(w.text("编辑框_间距3"), "0.10");
    EXPECT_EQ(w.text("编辑框_间距4"), "0.24");
  }
  LinearLayoutWindow w;
  w.setText("编辑框_矩形2", "0.1");
  EXPECT_EQ(w.text("编辑框_间距1"), "0.08");  // 0.12 * sin 45
  EXPECT_EQ(w.text("编辑框_间距3"), "0.17");  // 0.12 / sin 45
}

TEST(LinearLayoutWindow, OkRefillsTheElevenSlotsFromFloats) {
  struct Case { int shape; bool twoSided; double s1, s2, s3, s4; double s9; };
  const Case cases[] = {
      {0, false, 0.05f, 0.05f, 0.12f, 0.12f, 10},
      {1, true, 0.05f, 0.04f, 0.12f, 0.1f, 5},
      {2, false, 0.05f, 0.05f, 0.15f, 0.15f, 10},
      {3, true, 0.06f, 0.06f, 0.13f, 0.13f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    HeadlessCad fx;
    fx.params.create(3);  // left over from another window
    fx.host.points.push_back(cad::CadPoint{1, 2, 0});
    LinearLayoutWindow w;
    w.select("组合框_网点形状选择", c.shape);
    w.setChecked("选择框_双面光源", c.twoSided);
    w.setText("编辑框_间距4", "x");  // a non-numeric pitch reads as 0
    w.ok(fx.context);
    ASSERT_EQ(fx.params.size(), 11);
    EXPECT_EQ(fx.params[1], c.s1);
    EXPECT_EQ(fx.params[2], c.s2);
    EXPECT_EQ(fx.params[3], c.s3);
    EXPECT_EQ(fx.params[4], c.s4);
    EXPECT_EQ(fx.params[5], double(0.18f));
    EXPECT_EQ(fx.params[6], double(0.14f));
    EXPECT_EQ(fx.params[7], double(0.22f));
    EXPECT_EQ(fx.params[8], 0.0);
    EXPECT_EQ(fx.params[9], c.s9);
    EXPECT_EQ(fx.params[10], 8.0);
    EXPECT_EQ(fx.params[11], c.twoSided ? 1.0 : 0.0);
    EXPECT_EQ(w.text("编辑框_区域1"), "10");  // the field itself is unchanged
  }
}

TEST(LinearLayoutWindow, OkHidesPicksDrawsAsksAndShowsTheBanner) {
  HeadlessCad fx;
  fx.host.points.push_back(cad::CadPoint{5, 6, 0});
  LinearLayoutWindow w;
  int hidden = 0;
  w.onHide = [&] { ++hidden; };
  const int regenerated = fx.host.regenerateCount;
  w.ok(fx.context);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(fx.host.regenerateCount, regenerated + 1);
  EXPECT_EQ(fx.host.prompts, QStringList{"请输入起始点:"});
  EXPECT_EQ(fx.cad.startPoint(), (cad::CadPoint{5, 6, 0}));
  EXPECT_GT(fx.drawing().count(), 0u);
  ASSERT_EQ(fx.ui.messages.size(), 1u);
  const MessageRequest& question = fx.ui.messages[0];
  EXPECT_EQ(question.text, "网点已创建完毕！要显示全部图形吗？");
  EXPECT_EQ(question.title, "网点创建完毕！");
  EXPECT_EQ(question.icon, MessageIcon::Information);
  EXPECT_EQ(question.buttons, MessageButtons::OkCancel);
  EXPECT_TRUE(question.systemModal);
  EXPECT_EQ(fx.host.zoomExtentsCount, 1);
  EXPECT_TRUE(fx.host.lines.contains(cad::CadConnection::bannerText()));

  // Cancel on the question: no zoom.
  fx.host.points.push_back(cad::CadPoint{50, 6, 0});
  fx.ui.messageAnswers.push_back(MessageAnswer::Cancel);
  w.ok(fx.context);
  EXPECT_EQ(fx.host.zoomExtentsCount, 1);
}

TEST(LinearLayoutWindow, CancelledStartPointEndsQuietly) {
  HeadlessCad fx;  // no point queued: the prompt is cancelled
  LinearLayoutWindow w;
  const int lines = fx.host.lines.size();
  w.ok(fx.context);
  EXPECT_EQ(fx.drawing().count(), 0u);
  EXPECT_TRUE(fx.ui.messages.empty());
  EXPECT_FALSE(fx.host.lines.mid(lines).contains(cad::CadConnection::bannerText()));
  EXPECT_EQ(fx.params.size(), 11);  // slots 5 to 11 were filled before the prompt
  EXPECT_EQ(fx.params[1], 0.0);
}

TEST(LinearLayoutWindow, ARunThatDrawsNoDotWarnsWhyInsteadOfClaimingSuccess) {
  struct Case { const char* field; const char* text; const char* why; int shape = 0; };
  const Case cases[] = {
      {"编辑框_区域1", "0.01", "X轴向长度"},       // shorter than one dot
      {"编辑框_区域2", "-5", "网点大于网点区域"},  // no row fits
      {"编辑框_间距3", "0", "Y轴间距"},            // rows undefined
      {"编辑框_多边形3", "", "边数", 3},           // no outline
      {"编辑框_多边形3", "5000000000", "顶点", 3},  // beyond int range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    HeadlessCad fx;
    fx.host.points.push_back(cad::CadPoint{});
    LinearLayoutWindow w;
    w.select("组合框_网点形状选择", c.shape);
    w.setText(c.field, c.text);
    if (QString(c.field) == "编辑框_间距3") w.setText("编辑框_间距4", "0");
    w.ok(fx.context);
    EXPECT_EQ(fx.drawing().count(), 0u);
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(fx.ui.messages[0].text.startsWith("未生成任何网点：")) << fx.ui.messages[0].text.toStdString();
    EXPECT_TRUE(fx.ui.messages[0].text.contains(c.why)) << fx.ui.messages[0].text.toStdString();
    EXPECT_EQ(fx.host.zoomExtentsCount, 0);
    EXPECT_TRUE(fx.host.lines.contains(cad::CadConnection::bannerText()));
  }
}

}  // namespace
