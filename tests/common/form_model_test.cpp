/*
 * Tests FormModel through a subclass that records each change callback. Setting text fires
 * textChanged, and a rule there that sets another field fires that field's rule in turn, so
 * callbacks nest. Unchanged text fires nothing, radios in one group exclude each other, and a
 * combo ignores an out-of-range index.
 */
#include "common/form_model.h"

#include <gtest/gtest.h>

using namespace parvel;

namespace {
// A window with one coupling rule: typing in A writes B, whose own rule writes C.
class ChainForm : public FormModel {
 public:
  // Edits A, B and C; radios R1 and R2 share the group "arr" with R1 checked; combo K offers x and
  // y with x selected.
  ChainForm() : FormModel("chain") {
    addEdit("A", "a", "1");
    addEdit("B", "b", "");
    addEdit("C", "c", "");
    addRadio("R1", "one", true, "arr");
    addRadio("R2", "two", false, "arr");
    addCombo("K", "k", {"x", "y"}, 0);
  }
  QStringList events;

 protected:
  // Calls setText from inside the callback, so A's change runs B's rule before returning; the
  // event order A, B, C depends on this nesting.
  void textChanged(const QString& name) override {
    events << "text:" + name;
    if (name == "A") setText("B", text("A") + "b");
    if (name == "B") setText("C", text("B") + "c");
  }
  void clicked(const QString& name) override { events << "click:" + name; }
  void selectionChanged(const QString& name) override { events << "select:" + name; }
};
}  // namespace

TEST(FormModel, TypingRunsRulesThatRunTheirOwnRules) {
  ChainForm f;
  f.setText("A", "2");
  EXPECT_EQ(f.text("B"), "2b");
  EXPECT_EQ(f.text("C"), "2bc");
  EXPECT_EQ(f.events, (QStringList{"text:A", "text:B", "text:C"}));
  f.events.clear();
  // Setting A to the text it already holds must fire no callback, which also stops the chain from
  // rerunning.
  f.setText("A", "2");  // same text: no event
  EXPECT_TRUE(f.events.isEmpty());
}

TEST(FormModel, RadioButtonsOfOneSetExcludeEachOther) {
  ChainForm f;
  f.setChecked("R2", true);
  EXPECT_FALSE(f.checked("R1"));
  EXPECT_TRUE(f.checked("R2"));
  EXPECT_EQ(f.events, QStringList{"click:R2"});
}

TEST(FormModel, ComboSelectionByIndexSetsText) {
  ChainForm f;
  f.select("K", 1);
  EXPECT_EQ(f.text("K"), "y");
  // An index past the two entries leaves selection at 1 and fires no second event.
  f.select("K", 5);  // out of range: ignored
  EXPECT_EQ(f.selected("K"), 1);
  EXPECT_EQ(f.events, QStringList{"select:K"});
  // Reading a field that was never added throws std::out_of_range.
  EXPECT_THROW(f.text("nope"), std::out_of_range);
}
