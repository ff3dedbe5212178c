/*
 * Runs DotGridTest against a headless CAD host and checks the entities it adds to the drawing. The
 * Cad fixture connects a CadConnection to an Application that holds one new document. Points
 * pushed onto host.points answer the start-point prompt in order, and when none is queued the
 * prompt counts as cancelled and nothing is drawn.
 */
#include "randomdots/dot_grid_test.h"

#include <gtest/gtest.h>

#include "cad/drawing.h"
#include "cad/headless_host.h"
#include "common/scripted_interaction.h"

using namespace parvel;

namespace {

struct Cad {
  cad::HeadlessHost host;
  cad::Application app{&host};
  cad::CadConnection cad;
  ScriptedInteraction ui;
  Cad() {
    app.documents()->Add();
    // The connection reaches the application through this callback, so it sees the document added
    // just above.
    cad.ConnectCad(ui, [this] { return &app; });
  }
  cad::Drawing& drawing() { return app.ActiveDocument()->drawing(); }
};

TEST(DotGridTest, DrawsTheOutlineAndEightyOneCirclesColumnByColumn) {
  Cad fx;
  fx.host.points.push_back(cad::CadPoint{10, 20, 1});
  ASSERT_TRUE(DotGridTest(fx.cad));
  EXPECT_EQ(fx.host.prompts, QStringList{QStringLiteral("请输入起始点:")});
  EXPECT_EQ(fx.cad.startPoint(), (cad::CadPoint{10, 20, 1}));

  cad::Drawing& d = fx.drawing();
  // One outline polyline plus a 9 by 9 grid of circles.
  ASSERT_EQ(d.count(), 82u);
  ASSERT_EQ(d.type(0), cad::EntityType::Polyline);
  const auto outline = d.polyline(0);
  EXPECT_EQ(std::vector<double>(outline.vertices.begin(), outline.vertices.end()),
            (std::vector<double>{19, 29, 10, 29, 10, 20, 19, 20}));

  struct Expected { std::uint32_t id; double x, y; };
  // Circle ids follow the grid column by column: id 1 sits at offset (0.5,0.5), id 9 at the top of
  // that column at y offset 8.5, and id 10 one unit to the right. Every circle takes its z from
  // the picked point.
  for (const Expected& e : {Expected{1, 10.5, 20.5}, Expected{10, 11.5, 20.5}, Expected{81, 18.5, 28.5},
                            Expected{9, 10.5, 28.5}}) {
    ASSERT_EQ(d.type(e.id), cad::EntityType::Circle);
    const auto c = d.circle(e.id);
    EXPECT_DOUBLE_EQ(c.x, e.x) << "circle " << e.id;
    EXPECT_DOUBLE_EQ(c.y, e.y) << "circle " << e.id;
    EXPECT_EQ(c.z, 1);
    EXPECT_FLOAT_EQ(float(c.radius), 0.4f);
  }
  // No question, zoom or banner follows.
  EXPECT_TRUE(fx.ui.messages.empty());
  EXPECT_EQ(fx.host.zoomExtentsCount, 0);
  EXPECT_FALSE(fx.host.lines.contains(cad::CadConnection::bannerText()));
}

TEST(DotGridTest, CancelledPromptDrawsNothing) {
  Cad fx;
  EXPECT_FALSE(DotGridTest(fx.cad));
  EXPECT_EQ(fx.drawing().count(), 0u);
}

}  // namespace
