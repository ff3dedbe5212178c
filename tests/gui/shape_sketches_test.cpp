// The sketches name a size as the window's fields name it.
#include "gui/shape_sketches.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

using namespace parvel;

// Each case pairs a field label with the measure name expected once its leading prefix is dropped;
// the last label has no prefix and comes back whole.
TEST(ShapeSketches, MeasureNameDropsTheDotItBelongsTo) {
  const struct {
    const char* label;
    const char* name;
  } cases[] = {
      {"初始X轴长度", "X轴长度"}, {"初始Y轴宽度", "Y轴宽度"}, {"最终Y轴高度", "Y轴高度"},
      {"入光点X轴长", "X轴长"},   {"右上点Y高度", "Y高度"},   {"入光点对角线长", "对角线长"},
      {"初始对角线长度", "对角线长度"}, {"中心到顶点角度", "中心到顶点角度"},
  };
  for (const auto& c : cases) EXPECT_EQ(measureName(QString::fromUtf8(c.label)), QString::fromUtf8(c.name));
}

TEST(ShapeSketches, LabelsComeFromTheWindowsFirstFields) {
  class Form : public FormModel {
   public:
    Form() {
      addEdit("编辑框_椭圆1", "入光点X轴长", "0.1");
      addEdit("编辑框_椭圆2", "入光点Y轴高", "0.1");
      addEdit("编辑框_矩形1", "初始X长度", "0.1");
      addEdit("编辑框_多边形1", "初始对角线长度", "0.1");
      addEdit("编辑框_多边形6", "中心到顶点角度", "45");
    }
  } form;
  // Labels are taken from the edits by name: 椭圆1 and 椭圆2 give the ellipse axes, 矩形1 the
  // rectangle's X, 多边形1 the diagonal and 多边形6 the angle, each run through the prefix dropping.
  const SketchLabels labels = sketchLabels(form);
  EXPECT_EQ(labels.ellipseX, "X轴长");
  EXPECT_EQ(labels.ellipseY, "Y轴高");
  EXPECT_EQ(labels.rectangleX, "X长度");
  EXPECT_EQ(labels.rectangleY, "Y");  // no such field: the plain axis
  EXPECT_EQ(labels.diagonal, "对角线长度");
  EXPECT_EQ(labels.angle, "中心到顶点角度");
}
