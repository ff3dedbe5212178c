// Every design window the main window opens has its own fixed size: the
// controls stand at fixed places, so the window neither grows nor maximises.
#include "app/design_windows.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <memory>

#include "../gui/qt_printers.h"

#include "cad/cad_connection.h"
#include "common/scripted_interaction.h"
#include "layout/layout_params.h"

using namespace parvel;

TEST(DesignWindows, EachHasItsSizeAndCannotBeResized) {
  const struct {
    const char* name;
    QSize size;
  } windows[] = {
      {"LinearLayoutWindow", {589, 360}},
      {"LShapeLayoutWindow", {589, 442}},
      {"LaserRandomLayoutWindow", {589, 444}},
      {"SmartLayoutWindow", {589, 360}},
  };
  cad::CadConnection cad;
  LayoutParams params;
  ScriptedInteraction ui;
  DesignContext context{cad, params, ui};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    const DesignWindowFactory create = designWindowFactory(w.name);
    ASSERT_TRUE(create);
    std::unique_ptr<QWidget> window(create(context, nullptr));
    window->show();
    EXPECT_EQ(window->size(), w.size);
    EXPECT_EQ(window->minimumSize(), w.size);
    EXPECT_EQ(window->maximumSize(), w.size);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    window->resize(w.size + QSize(120, 80));
    EXPECT_EQ(window->size(), w.size);
    // The form fills the window: nothing lies beyond its edges.
    EXPECT_TRUE(QRect(QPoint(), w.size).contains(window->childrenRect()))
        << ::testing::PrintToString(window->childrenRect());
  }
}
