#include "gui/form_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../gui/qt_printers.h"

using namespace parvel;

namespace {

// Pitch is typed; its rule writes the doubled value into Double and disables
// Extra when the pitch reads above 10. Rules are counted to catch loops.
class PitchForm : public FormModel {
 public:
  PitchForm() : FormModel("间距") {
    addGroup("组合框_参数", "参数");
    addEdit("编辑框_间距", "间距", "1", "组合框_参数");
    addEdit("编辑框_双倍", "双倍", "2", "组合框_参数");
    addCombo("组合框_形状", "形状", {"圆", "椭圆"}, 0);
    addCheck("选择框_附加", "附加", false);
    addRadio("单选框_甲", "甲", true, "r");
    addRadio("单选框_乙", "乙", false, "r");
    addButton("按钮_计算", "计算");
    addLabel("标签1", "说明");
  }
  int textEvents = 0;
  QStringList clicks;

 protected:
  void textChanged(const QString& name) override {
    ++textEvents;
    if (name == "编辑框_间距") {
      const double v = text(name).toDouble();
      setText("编辑框_双倍", QString::number(v * 2));
      setEnabled("选择框_附加", v <= 10);
    }
  }
  void clicked(const QString& name) override {
    clicks << name;
    if (name == "按钮_计算") setLabel("按钮_计算", "已计算");
  }
  void selectionChanged(const QString& name) override { clicks << "select:" + name; }
};

// Check boxes and radio buttons take clicks on their box and text only, not
// on the empty rest of a stretched widget.
void clickBox(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

template <typename W>
W* child(QWidget& root, const QString& name) {
  W* w = root.findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

}  // namespace

TEST(FormBinder, TypingRunsTheModelRuleAndModelWritesShowInWidgets) {
  PitchForm form;
  QWidget root;
  buildFormWidgets(form, &root);
  bindForm(form, &root);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));  // laid out before clicking

  auto* pitch = child<QLineEdit>(root, "编辑框_间距");
  auto* doubled = child<QLineEdit>(root, "编辑框_双倍");
  ASSERT_TRUE(pitch && doubled);
  EXPECT_EQ(doubled->text(), "2");

  pitch->selectAll();
  QTest::keyClicks(pitch, "12");
  EXPECT_EQ(form.text("编辑框_间距"), "12");
  EXPECT_EQ(doubled->text(), "24");
  EXPECT_FALSE(child<QCheckBox>(root, "选择框_附加")->isEnabled());
  // "1" over "1" changes nothing; "12" runs the pitch rule, which writes the
  // doubled field once. No echo from the widgets.
  EXPECT_EQ(form.textEvents, 2);
  EXPECT_EQ(pitch->cursorPosition(), 2);  // the model's echo left the cursor alone
  EXPECT_EQ(root.windowTitle(), "间距");
}

TEST(FormBinder, ChoicesAndButtonsReachTheModelAndFollowIt) {
  PitchForm form;
  QWidget root;
  buildFormWidgets(form, &root);
  bindForm(form, &root);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));  // laid out before clicking

  auto* combo = child<QComboBox>(root, "组合框_形状");
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->count(), 2);
  QTest::keyClick(combo, Qt::Key_Down);  // a designer's choice raises activated
  EXPECT_EQ(form.selected("组合框_形状"), 1);

  auto* check = child<QCheckBox>(root, "选择框_附加");
  clickBox(check);
  EXPECT_TRUE(form.checked("选择框_附加"));

  auto* second = child<QRadioButton>(root, "单选框_乙");
  auto* first = child<QRadioButton>(root, "单选框_甲");
  clickBox(second);
  EXPECT_TRUE(form.checked("单选框_乙"));
  EXPECT_FALSE(form.checked("单选框_甲"));
  EXPECT_FALSE(first->isChecked());
  clickBox(second);  // clicking the checked one keeps it checked
  EXPECT_TRUE(second->isChecked());

  auto* button = child<QPushButton>(root, "按钮_计算");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(button->text(), "已计算");
  EXPECT_EQ(form.clicks,
            (QStringList{"select:组合框_形状", "选择框_附加", "单选框_乙", "单选框_乙", "按钮_计算"}));

  // Model-side changes reach the widgets without raising model events.
  form.clicks.clear();
  form.setVisible("标签1", false);
  EXPECT_FALSE(child<QLabel>(root, "标签1")->isVisible());
  form.setEnabled("编辑框_间距", false);
  EXPECT_FALSE(child<QLineEdit>(root, "编辑框_间距")->isEnabled());
  EXPECT_FALSE(child<QLabel>(root, captionLabelName("编辑框_间距"))->isEnabled());
  form.setCaption("新标题");
  EXPECT_EQ(root.windowTitle(), "新标题");
  EXPECT_TRUE(form.clicks.isEmpty());
}

TEST(FormBinder, BuildsGroupsNestedAndPlacesGeometryAndKeepsExistingWidgets) {
  class Placed : public FormModel {
   public:
    Placed() {
      addGroup("组合框_外", "外").geometry = QRect(10, 10, 300, 200);
      addGroup("组合框_内", "内", "组合框_外");
      addEdit("编辑框_甲", "甲", "1", "组合框_内");
      addEdit("编辑框_乙", "乙", "2").geometry = QRect(120, 230, 80, 22);
      addEdit("编辑框_丙", "丙", "3");
    }
  } form;
  QWidget root;
  auto* own = new QLineEdit(&root);  // a window's own widget is used, not replaced
  own->setObjectName("编辑框_丙");
  buildFormWidgets(form, &root);
  bindForm(form, &root);

  auto* outer = child<QGroupBox>(root, "组合框_外");
  auto* inner = child<QGroupBox>(root, "组合框_内");
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(inner->parentWidget(), outer);
  EXPECT_EQ(child<QLineEdit>(root, "编辑框_甲")->parentWidget(), inner);
  EXPECT_EQ(outer->geometry(), QRect(10, 10, 300, 200));
  EXPECT_EQ(child<QLineEdit>(root, "编辑框_乙")->geometry(), QRect(120, 230, 80, 22));
  EXPECT_EQ(root.findChildren<QLineEdit*>("编辑框_丙").size(), 1);
  EXPECT_EQ(own->text(), "3");
  EXPECT_GE(root.minimumWidth(), 310);
  EXPECT_GE(root.minimumHeight(), 252);
}

TEST(FormBinder, BindingAgainAddsNewWidgetsOnlyAndUnbindDetaches) {
  PitchForm form;
  QWidget root;
  auto* layout = new QVBoxLayout(&root);
  auto* pitch = new QLineEdit(&root);
  pitch->setObjectName("编辑框_间距");
  layout->addWidget(pitch);
  bindForm(form, &root);
  auto* doubled = new QLineEdit(&root);
  doubled->setObjectName("编辑框_双倍");
  layout->addWidget(doubled);
  bindForm(form, &root);  // the pitch edit must not get a second connection
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));  // laid out before clicking

  QTest::keyClicks(pitch, "5");  // "1" + "5"
  EXPECT_EQ(form.textEvents, 2);
  EXPECT_EQ(doubled->text(), "30");

  unbindForm(form, &root);
  QTest::keyClicks(pitch, "0");
  EXPECT_EQ(form.text("编辑框_间距"), "15");
  form.setText("编辑框_间距", "7");
  EXPECT_EQ(pitch->text(), "150");
}

TEST(FormBinder, OtherChildrenOfTheRootAreNeverTakenForABinding) {
  // A child laid out like a binding, pointing at the form: only a binding
  // may be taken as one.
  struct Lookalike : QObject {
    explicit Lookalike(QObject* parent, FormModel* form) : QObject(parent), model(form) {}
    FormModel* model;
  };
  PitchForm form;
  QWidget root;
  new QVBoxLayout(&root);
  new Lookalike(&root, &form);
  auto* pitch = new QLineEdit(&root);
  pitch->setObjectName("编辑框_间距");
  bindForm(form, &root);
  bindForm(form, &root);
  form.setText("编辑框_间距", "4");
  EXPECT_EQ(pitch->text(), "4");
  unbindForm(form, &root);
  form.setText("编辑框_间距", "5");
  EXPECT_EQ(pitch->text(), "4");
}
