// Timers on a real clock: a loop that was busy gets one late expiry, not a
// pile of them.
#include "host/TimerTable.h"

#include <gtest/gtest.h>

namespace {

TEST(TimerTable, ALateTimerFiresOnceAndCountsItsNextPeriodFromNow) {
  host::TimerTable table;
  auto* window = reinterpret_cast<host::Window>(0x1000);
  table.set(window, 1, 100, nullptr, 0);
  ASSERT_NE(table.due(550), nullptr);
  table.fired(window, 1, 550, false);
  EXPECT_EQ(table.due(550), nullptr);
  EXPECT_EQ(table.nextDeadline(), 650u);
  // On time: the period keeps its phase.
  table.fired(window, 1, 650, false);
  EXPECT_EQ(table.nextDeadline(), 750u);
}

}  // namespace
