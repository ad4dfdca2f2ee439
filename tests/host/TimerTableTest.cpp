// Timers on a real clock: a loop that was busy gets one late expiry, not a
// pile of them.
#include "host/TimerTable.h"

#include <gtest/gtest.h>

#include <vector>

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

// A 100 ms timer armed at 0 and due at 100 fires at the time given: {when,
// virtual clock (every period is delivered), next deadline}.
TEST(TimerTable, TheNextDeadlineAfterAnExpiry) {
  auto* window = reinterpret_cast<host::Window>(0x1000);
  const struct {
    uint64_t at;
    bool catchUp;
    uint64_t next;
  } cases[] = {
      {100, false, 200}, {199, false, 200},  // within one period: the phase is kept
      {200, false, 300},                     // a whole period late: that period is not delivered again
      {200, true, 200},  {550, true, 200},   // the virtual clock delivers each period
  };
  for (const auto& c : cases) {
    host::TimerTable table;
    table.set(window, 1, 100, nullptr, 0);
    table.fired(window, 1, c.at, c.catchUp);
    EXPECT_EQ(table.nextDeadline(), c.next) << c.at << " " << c.catchUp;
  }
}

// Timers due at the same moment fire in the order they were armed; arming one
// again puts it last.
TEST(TimerTable, TimersDueTogetherFireInTheOrderArmed) {
  auto* window = reinterpret_cast<host::Window>(0x1000);
  host::TimerTable table;
  for (uintptr_t id : {3u, 1u, 2u, 4u}) table.set(window, id, 100, nullptr, 0);
  table.set(window, 3, 50, nullptr, 50);
  std::vector<uintptr_t> order;
  while (const host::TimerTable::Entry* e = table.due(100)) {
    order.push_back(e->id);
    table.kill(window, e->id);
  }
  EXPECT_EQ(order, (std::vector<uintptr_t>{1, 2, 4, 3}));
}

}  // namespace
