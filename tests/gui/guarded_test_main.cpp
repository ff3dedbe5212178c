// The shared widgets' tests run under the program's own QApplication, so
// its guard can be tried too. Headless, as gui_test_main.cpp.
#include <gtest/gtest.h>

#include "gui/guarded_application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  parvel::GuardedApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
