/*
 * Drives a DesignWindow around a SizeForm with real Qt input. Typing into the width edit and
 * clicking OK runs the form's ok once. That call hides the window and stores the typed width as
 * parameter 1 of the shared context. Cancel, the close box and Escape only hide the window, and
 * the typed text survives every hide. Enter inside an edit presses no button and leaves the window
 * open.
 */
#include "gui/design_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/scripted_interaction.h"

using namespace parvel;

namespace {

// OK hides the window first, then records what it was given.
class SizeForm : public DesignForm {
 public:
  // The width edit starts at "10", so the test selects all before typing; without that the value
  // would read 1025 instead of 25.
  SizeForm() : DesignForm("尺寸") { addEdit("编辑框_宽", "宽", "10"); }
  void ok(DesignContext& context) override {
    hide();
    ++okRuns;
    // Slot 1 is created before it is written, and the test then reads it back through the
    // fixture's params.
    context.params.create(1);
    context.params[1] = text("编辑框_宽").toDouble();
  }
  int okRuns = 0;
};

// The context is built from the three members above it, and members are initialised in declaration
// order, so context must stay last.
struct Fixture {
  cad::CadConnection cad;
  LayoutParams params;
  ScriptedInteraction ui;
  DesignContext context{cad, params, ui};
};

}  // namespace

TEST(DesignWindow, OkRunsTheCommandCancelAndCloseHideAndFieldsStay) {
  Fixture f;
  // The raw pointer is kept after ownership passes to the window so the test can still read
  // okRuns.
  auto* form = new SizeForm;
  DesignWindow window(std::unique_ptr<DesignForm>(form), f.context);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(window.isModal());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  auto* edit = window.findChild<QLineEdit*>("编辑框_宽");
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "25");
  QTest::mouseClick(window.findChild<QPushButton*>("按钮_确定"), Qt::LeftButton);
  EXPECT_EQ(form->okRuns, 1);
  EXPECT_EQ(f.params[1], 25.0);
  EXPECT_FALSE(window.isVisible());

  window.show();
  EXPECT_EQ(edit->text(), "25");
  QTest::mouseClick(window.findChild<QPushButton*>("按钮_取消"), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());

  window.show();
  EXPECT_FALSE(window.close());  // the close box hides; the window lives on
  EXPECT_FALSE(window.isVisible());
  window.show();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(form->okRuns, 1);
  EXPECT_EQ(form->text("编辑框_宽"), "25");
}

TEST(DesignWindow, EnterInAnEditPressesNoButton) {
  Fixture f;
  auto* form = new SizeForm;
  DesignWindow window(std::unique_ptr<DesignForm>(form), f.context);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* edit = window.findChild<QLineEdit*>("编辑框_宽");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(form->okRuns, 0);
  EXPECT_TRUE(window.isVisible());
}
