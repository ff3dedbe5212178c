/*
 * Checks that GuardedApplication turns a std::bad_alloc thrown during event delivery into a single
 * call of the out-of-memory reporter. It also checks that later events are still delivered. Greedy
 * throws only on its first user event, so the second must count as handled with no new report.
 */
#include "gui/guarded_application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <new>

using namespace parvel;

namespace {

// An object whose handling of one event asks for more memory than there is.
class Greedy : public QObject {
 public:
  int handled = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++handled;
    if (handled == 1) throw std::bad_alloc();
    return true;
  }
};

}  // namespace

TEST(GuardedApplication, ACommandOutOfMemoryEndsWithAMessageAndTheProgramRuns) {
  // This passes only when the process's application object is a GuardedApplication, as the guarded
  // test main creates it.
  auto* app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  int reported = 0;
  app->setOutOfMemoryReporter([&] { ++reported; });
  Greedy greedy;
  QCoreApplication::postEvent(&greedy, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&greedy);
  EXPECT_EQ(reported, 1);
  // The next command runs as usual.
  QCoreApplication::postEvent(&greedy, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&greedy);
  EXPECT_EQ(greedy.handled, 2);
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(outOfMemoryText().isEmpty());
  // The reporter is cleared so the lambda holding the local counter is never called after this
  // test returns.
  app->setOutOfMemoryReporter({});
}
