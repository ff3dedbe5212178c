/*
 * Tests for SmartLayoutWindow. Its X length field drives a rule that proposes the final diameter
 * and the X and Y start and end pitches, then writes them to the fields and the zone table. An
 * import takes the final diameter from the table instead of the rule. OK passes the start point,
 * radii, lengths and pitches to a replaceable placement step. derived() reads the five computed
 * fields in a fixed order, so a whole state is compared in one check.
 */
#include "layout/density/smart_layout_window.h"

#include <gtest/gtest.h>

#include "density_test_cad.h"
#include "common/grid_test_util.h"

using namespace parvel;
using parvel::testing::rowsOf;
using parvel::testing::writeBytes;

namespace {

class SmartWindow : public ::testing::Test {
 protected:
  parvel::testing::DensityTestCad cad;
  SmartLayoutWindow w{cad.params};
  QTemporaryDir dir;

  // Final diameter, then X initial, X final, Y initial, Y final pitches.
  QStringList derived() const {
    return {w.text("编辑框_圆2"), w.text("编辑框_X间距1"), w.text("编辑框_X间距2"),
            w.text("编辑框_Y间距1"), w.text("编辑框_Y间距2")};
  }
  CsvOutcome importBytes(const QByteArray& bytes) {
    const QString path = dir.filePath("in.CSV");
    writeBytes(path, bytes);
    cad.ui.openAnswers.push_back(path);
    return w.importTable(cad.ui);
  }
};

TEST_F(SmartWindow, OpensShowingTheLengthRule) {
  EXPECT_EQ(w.caption(), "常规布点参数智能设计(暗区自动生成)");
  // Values from the rule at the default length of 20; the final diameter 0.10 is at the floor.
  EXPECT_EQ(derived(), (QStringList{"0.10", "0.154", "0.104", "0.19", "0.12"}));
  EXPECT_EQ(rowsOf(w.table()), (QStringList{";0;3;20", "16;0.07;;0.10", "12.00;0.05;;", "8.00;0.07;;",
                                            "4.00;0.05;;", "0;0.07;;"}));
  EXPECT_FALSE(w.enabled("组合框_网点形状选择"));
  EXPECT_TRUE(w.checked("单选框_交叉"));
  EXPECT_FALSE(w.visible("编辑框_圆2"));
  EXPECT_FALSE(w.visible("选择框_双面光源"));
  EXPECT_FALSE(w.checked("选择框_乱数排列"));
  EXPECT_EQ(w.text("编辑框_灯口宽"), "3");
  // params[5] is read back after the rule has written the X start pitch.
  EXPECT_EQ(cad.params[5], double(0.154f));  // refilled after the rule wrote the pitches
}

TEST_F(SmartWindow, LengthRuleAboveTheFloor) {
  // Length 40 lifts the diameter above the floor to 0.13, which goes to cell (1,3) while the
  // length goes to (0,3).
  w.setText("编辑框_区域1", "40");
  EXPECT_EQ(derived(), (QStringList{"0.13", "0.18", "0.130", "0.22", "0.15"}));
  EXPECT_EQ(w.table().text(1, 3), "0.13");
  EXPECT_EQ(w.table().text(0, 3), "40");
  // With a double light source the length is halved: 41 shows as 20.5 in the table, and the
  // diameter drops back to 0.10.
  w.setChecked("选择框_双面光源", true);  // halves the proposal: back to the floor
  w.setText("编辑框_区域1", "41");
  EXPECT_EQ(w.text("编辑框_圆2"), "0.10");
  EXPECT_EQ(w.table().text(0, 3), "20.5");
}

TEST_F(SmartWindow, ClearingOrZeroLengthChangesNothing) {
  const QStringList before = derived();
  const QStringList table = rowsOf(w.table());
  // Clearing the length or setting it to 0 leaves the fields and the table unchanged.
  w.setText("编辑框_区域1", "");
  w.setText("编辑框_区域1", "0");
  EXPECT_EQ(derived(), before);
  EXPECT_EQ(rowsOf(w.table()), table);
}

TEST_F(SmartWindow, InitialDiameterWaitsForTheLength) {
  // A new start diameter changes nothing until a zone edit rebuilds the table (cell (2,1) becomes
  // 0.08). The final diameter is recomputed only when the X length changes.
  w.setText("编辑框_圆1", "0.08");
  EXPECT_EQ(w.text("编辑框_圆2"), "0.10");
  EXPECT_EQ(w.table().text(2, 1), "0.05");
  w.setText("编辑框_区域2", "18");  // table only
  EXPECT_EQ(w.text("编辑框_圆2"), "0.10");
  EXPECT_EQ(w.table().text(2, 1), "0.08");
  w.setText("编辑框_区域1", "21");
  EXPECT_EQ(w.text("编辑框_圆2"), "0.13");
  EXPECT_EQ(w.table().text(1, 3), "0.13");
}

TEST_F(SmartWindow, ImportTakesFinalDiameterFromTheTable) {
  // Same X length as the window has: the diameter must still follow the table.
  ASSERT_EQ(importBytes(",0,2,20\r\n16,0.08,,0.2\r\n12.00,0.06,,\r\n8.00,0.08,,\r\n4.00,0.06,,\r\n0,0.08,,\r\n"),
            CsvOutcome::Done);
  EXPECT_EQ(w.text("编辑框_圆1"), "0.06");
  EXPECT_EQ(derived(), (QStringList{"0.2", "0.241", "0.191", "0.29", "0.22"}));
  EXPECT_EQ(w.table().text(1, 3), "0.2");
  EXPECT_FALSE(w.tableLoading());
  w.setText("编辑框_区域1", "30");  // import done: typing rebuilds again
  EXPECT_EQ(w.table().text(0, 3), "30");

  // A three-row table still imports: the length and diameter come from its cells, and the LED
  // field shows "0".
  ASSERT_EQ(importBytes(",0,2,25\r\n16,0.08,,0.3\r\n0,0.08,,\r\n"), CsvOutcome::Done);
  EXPECT_EQ(w.text("编辑框_区域1"), "25");
  EXPECT_EQ(w.text("编辑框_圆2"), "0.3");
  EXPECT_EQ(w.text("编辑框_分布3"), "0");
}

TEST_F(SmartWindow, OkHandsOnStartPitchesRadiiAndZone) {
  // The picked Y of 20 arrives as 12, which is 20 minus half the width of 16.
  cad.answerPoint(10, 20, 0);
  std::optional<SmartPlacementInput> got;
  w.placeDots = [&](const SmartPlacementInput& in, const ZoneTable& table, const LayoutParams& params,
                    DesignContext& context) {
    got = in;
    EXPECT_EQ(&table, &w.table());
    EXPECT_EQ(params[3], double(0.1f));  // the shape sizes: final diameter
    return w.placeSmartDots(in, context);
  };
  w.ok(cad.context);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(w.lastOkStop(), OkStop::None);
  EXPECT_EQ(got->start, (cad::CadPoint{10, 12, 0}));
  // The radii are half the diameters 0.05 and 0.10.
  EXPECT_FLOAT_EQ(got->initialRadius, 0.025f);
  EXPECT_FLOAT_EQ(got->finalRadius, 0.05f);
  EXPECT_FLOAT_EQ(got->length, 20.0f);
  EXPECT_FLOAT_EQ(got->width, 16.0f);
  EXPECT_FLOAT_EQ(got->pitchX1, 0.154f);
  EXPECT_FLOAT_EQ(got->pitchX2, 0.104f);
  EXPECT_FLOAT_EQ(got->pitchY1, 0.19f);
  EXPECT_FLOAT_EQ(got->pitchY2, 0.12f);
  ASSERT_EQ(cad.ui.messages.size(), 1u);
  EXPECT_EQ(cad.ui.messages[0].text, "网点已创建完毕！要显示全部图形吗？");
}

TEST_F(SmartWindow, OkStopsQuietlyOnMissingTableValues) {
  // A fresh window for each blanked cell; every blanked cell stops OK with MissingValues, and a
  // pick at the origin stops it with StartAtOrigin, all without a message.
  for (auto [row, column] : {std::pair{2, 1}, {1, 3}, {0, 3}, {1, 0}}) {
    SmartLayoutWindow window(cad.params);
    window.table().setText(row, column, "");
    cad.answerPoint(5, 5);
    window.ok(cad.context);
    EXPECT_EQ(window.lastOkStop(), OkStop::MissingValues) << row << "," << column;

  }
  SmartLayoutWindow window(cad.params);
  cad.answerPoint(0, 0);
  window.ok(cad.context);
  EXPECT_EQ(window.lastOkStop(), OkStop::StartAtOrigin);
  EXPECT_TRUE(cad.ui.messages.empty());
}

}  // namespace
