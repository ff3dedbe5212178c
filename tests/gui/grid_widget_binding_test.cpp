#include "gui/grid_widget_binding.h"

#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace parvel;

// The binding lives as the table's child and watches its viewport; the
// table going away, shown and with events in flight, must not reach back
// into the half-destroyed table.
TEST(GridWidgetBinding, TableDestroyedWithItsBindingWhileShown) {
  GridModel model;
  model.resetTo(3, 3);
  model.setText(1, 1, "5");
  for (int round = 0; round < 2; ++round) {
    auto* table = new QTableWidget;
    auto* binding = new GridWidgetBinding(model, table);
    QSignalSpy released(binding, &GridWidgetBinding::rightButtonReleased);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    EXPECT_EQ(table->item(1, 1)->text(), "5");
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(released.count(), 1);
    if (round == 1) binding->release();
    delete table;
  }
  // The model is free of the gone table.
  model.setText(0, 0, "x");
  EXPECT_EQ(model.text(0, 0), "x");
}
