// The calendar: date moves with their limits and leap days, the order of
// the change events, typed months and years, keys, the buttons and the day
// grid under the stylus, and showing it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/TClassRegistry.h"
#include "widgets/TButton.h"
#include "widgets/TCalendar.h"
#include "widgets/WidgetFixture.h"

namespace {

using uitest::keyEvent;
using uitest::touchEvent;

// The grid's day under a point of the answer-button container: seven
// columns 68 wide, rows 60 high, day 1 at the top left.
class GridLook : public widgettest::PlainLook {
 public:
  int contains(TComponent* component, const CZimPoint& p) override {
    (void)component;
    if (p.y < 0 || p.y >= 480 || p.x < 0 || p.x >= 7 * 68) return 0;
    return 1 + (p.y / 60) * 7 + p.x / 68;
  }
};

struct Move {
  int y, m, d;
  int (TCalendar::*op)();
  int result;
  int ey, em, ed;
  std::vector<int> events;
};

class CalendarTest : public widgettest::WidgetFixture {
 protected:
  TCalendar* makeCalendar(int y, int m, int d) {
    auto* calendar = new TCalendar();
    calendar->setNotificationHandler(handler);
    calendar->setDate(y, m, d);
    handler->seen.clear();
    return calendar;
  }
  // Laid out as the look would: the year and month buttons in a row at the
  // top, the grid below with OK and Cancel under it.
  TCalendar* showCalendar() {
    TCalendar* calendar = makeCalendar(2010, 1, 15);
    calendar->setUi(new GridLook(), true);
    calendar->setBounds(TRectangle(0, 100, 480, 600));
    calendar->setFocusable(true);
    calendar->getClientContainer()->setBounds(TRectangle(0, 0, 480, 600));
    calendar->getButtonContainer(TCalendar::ID_YEAR_MONTH_BUTTONS)->setBounds(TRectangle(0, 0, 480, 60));
    for (uint32_t id = TCalendar::ID_PREV_YEAR; id <= TCalendar::ID_NEXT_MONTH; ++id)
      calendar->getButton(id)->setBounds(TRectangle((id - TCalendar::ID_PREV_YEAR) * 120, 0, 120, 60));
    calendar->getButtonContainer(TCalendar::ID_ANSWER_BUTTONS)->setBounds(TRectangle(0, 60, 480, 540));
    calendar->getButton(TCalendar::ID_OK)->setBounds(TRectangle(0, 480, 240, 60));
    calendar->getButton(TCalendar::ID_CANCEL)->setBounds(TRectangle(240, 480, 240, 60));
    calendar->show(&stack, false);
    handler->seen.clear();
    return calendar;
  }
  std::vector<int> events(TCalendar* c) {
    std::vector<int> out;
    for (const auto& s : handler->seen)
      if (s.component == c && s.code >= 161 && s.code <= 167) out.push_back(s.code);
    return out;
  }
  // The argument of the last closing event, -1 when none was sent.
  intptr_t closedWith(TCalendar* c) {
    intptr_t argument = -1;
    for (const auto& s : handler->seen)
      if (s.component == c && s.code == TCalendar::kClosing) argument = s.argument;
    return argument;
  }
  bool touch(TCalendar* c, ZimTouchAction action, int x, int y) {
    TEvent e = touchEvent(action, x, y);
    return c->processTouchEvent(e);
  }
  bool key(TCalendar* c, ZimKeyValue value) {
    TEvent e = keyEvent(TEvent::KEY_DOWN, value);
    return c->processKeyEvent(e);
  }
};

TEST_F(CalendarTest, MovesKeepToTheRangeAndCountLeapDays) {
  const Move moves[] = {
      {2099, 12, 31, &TCalendar::nextDay, 0, 2099, 12, 31, {}},
      {1900, 1, 1, &TCalendar::prevDay, 0, 1900, 1, 1, {}},
      {2007, 3, 15, &TCalendar::prevYear, 2, 2006, 3, 15, {163}},
      {2008, 3, 15, &TCalendar::prevYear, 2, 2007, 3, 15, {163}},  // over the leap day of 2008
      {2008, 2, 29, &TCalendar::nextYear, 2, 2009, 2, 28, {163, 161}},
      {2007, 6, 1, &TCalendar::nextYear, 2, 2008, 6, 1, {163}},
      {2099, 6, 1, &TCalendar::nextYear, 0, 2099, 6, 1, {}},
      {2010, 1, 31, &TCalendar::nextMonth, 2, 2010, 2, 28, {162, 161}},
      {2099, 12, 5, &TCalendar::nextMonth, 0, 2099, 12, 5, {}},
      {2009, 12, 31, &TCalendar::nextDay, 2, 2010, 1, 1, {163, 162, 161}},
      {2008, 3, 15, &TCalendar::prevMonth, 2, 2008, 2, 15, {162}},
      {2008, 3, 31, &TCalendar::prevMonth, 2, 2008, 3, 2, {161}},  // February lacks the 31st
      {2010, 1, 10, &TCalendar::prevWeek, 2, 2010, 1, 3, {161}},
      {2010, 1, 28, &TCalendar::nextWeek, 2, 2010, 2, 4, {162, 161}},
      // One step inside each end of the range is taken, the step past it not.
      {2099, 12, 30, &TCalendar::nextDay, 2, 2099, 12, 31, {161}},
      {1900, 1, 2, &TCalendar::prevDay, 2, 1900, 1, 1, {161}},
      {2099, 12, 24, &TCalendar::nextWeek, 2, 2099, 12, 31, {161}},
      {2099, 12, 25, &TCalendar::nextWeek, 0, 2099, 12, 25, {}},
      {1900, 1, 8, &TCalendar::prevWeek, 2, 1900, 1, 1, {161}},
      {1900, 1, 7, &TCalendar::prevWeek, 0, 1900, 1, 7, {}},
      {2098, 6, 1, &TCalendar::nextYear, 2, 2099, 6, 1, {163}},
      {1901, 6, 1, &TCalendar::prevYear, 2, 1900, 6, 1, {163}},
      {1900, 6, 1, &TCalendar::prevYear, 0, 1900, 6, 1, {}},
      {2099, 11, 5, &TCalendar::nextMonth, 2, 2099, 12, 5, {162}},
      {2098, 12, 5, &TCalendar::nextMonth, 2, 2099, 1, 5, {163, 162}},
      {1900, 2, 5, &TCalendar::prevMonth, 2, 1900, 1, 5, {162}},
      {1901, 1, 5, &TCalendar::prevMonth, 2, 1900, 12, 5, {163, 162}},
      {1900, 1, 5, &TCalendar::prevMonth, 0, 1900, 1, 5, {}},
  };
  for (const Move& m : moves) {
    uitest::Held<TCalendar> calendar(makeCalendar(m.y, m.m, m.d));
    TCalendar* c = calendar.get();
    EXPECT_EQ((c->*m.op)(), m.result) << m.y << "-" << m.m << "-" << m.d;
    const TTimeSpan& date = c->getDate();
    EXPECT_EQ(date.getYear(), m.ey) << m.y << "-" << m.m << "-" << m.d;
    EXPECT_EQ(date.getMonth(), m.em) << m.y << "-" << m.m << "-" << m.d;
    EXPECT_EQ(date.getDay(), m.ed) << m.y << "-" << m.m << "-" << m.d;
    EXPECT_EQ(events(c), m.events) << m.y << "-" << m.m << "-" << m.d;
  }
}

TEST_F(CalendarTest, TypedDigitsPickMonthsAndYears) {
  uitest::Held<TCalendar> calendar(makeCalendar(2005, 6, 10));
  TCalendar* c = calendar.get();
  c->typeMonthDigit(1);
  EXPECT_EQ(c->getDate().getMonth(), 1);
  c->typeMonthDigit(2);
  EXPECT_EQ(c->getDate().getMonth(), 12);
  EXPECT_EQ(c->getMonthEntry(), 0);
  c->typeMonthDigit(1);
  c->typeMonthDigit(1);
  EXPECT_EQ(c->getDate().getMonth(), 11);
  EXPECT_EQ(c->getMonthEntry(), 1);  // a following 0, 1 or 2 makes 10, 11 or 12
  for (int digit : {2, 0, 1, 0}) c->typeYearDigit(digit);
  EXPECT_EQ(c->getDate().getYear(), 2010);
  EXPECT_EQ(c->getYearEntry(), 0);
  for (int digit : {2, 1, 0, 0}) c->typeYearDigit(digit);  // 2100 is past the range
  EXPECT_EQ(c->getDate().getYear(), 2010);
  EXPECT_EQ(c->setDate(2100, 1, 1), 0);
  EXPECT_EQ(c->setDate(1899, 12, 31), 0);
  EXPECT_EQ(c->setDate(2099, 12, 31), 1);
  EXPECT_EQ(c->setDate(1900, 1, 1), 1);

  // The first and the last year of the range can be typed; the years just
  // outside it cannot.
  struct Typed {
    int digits[4];
    int year;
  } years[] = {{{2, 0, 9, 9}, 2099}, {{1, 9, 0, 0}, 1900}, {{2, 1, 0, 0}, 1950}, {{1, 8, 9, 9}, 1950}};
  for (const Typed& t : years) {
    c->setDate(1950, 6, 10);
    ASSERT_EQ(c->getYearEntry(), 0);
    for (int digit : t.digits) c->typeYearDigit(digit);
    EXPECT_EQ(c->getDate().getYear(), t.year) << t.digits[0] << t.digits[1] << t.digits[2] << t.digits[3];
  }
  // A 9 is the last single digit that waits for a second one; 10 does not.
  c->setDate(2005, 6, 10);
  c->typeMonthDigit(9);
  EXPECT_EQ(c->getDate().getMonth(), 9);
  EXPECT_EQ(c->getMonthEntry(), 9);
  c->typeMonthDigit(1);  // 91 is no month: a new 1
  EXPECT_EQ(c->getDate().getMonth(), 1);
  c->typeMonthDigit(0);
  EXPECT_EQ(c->getDate().getMonth(), 10);
  EXPECT_EQ(c->getMonthEntry(), 0);
}

TEST_F(CalendarTest, KeysStepReportRefusalsAndClose) {
  TCalendar* calendar = showCalendar();
  uitest::Held<TCalendar> keep(calendar);
  calendar->setDate(2099, 12, 31);
  handler->seen.clear();
  EXPECT_TRUE(key(calendar, ZIM_KEY_RIGHT));
  EXPECT_EQ(events(calendar), (std::vector<int>{TCalendar::kStepRefused}));
  EXPECT_TRUE(key(calendar, ZIM_KEY_UP));
  EXPECT_EQ(calendar->getDate().getDay(), 24);
  handler->seen.clear();
  EXPECT_TRUE(key(calendar, ZIM_KEY_BACK));
  EXPECT_EQ(events(calendar), (std::vector<int>{TCalendar::kClosing}));
  EXPECT_EQ(closedWith(calendar), 1);
  EXPECT_NE(stack.getTopWindow(), calendar);

  TCalendar* again = showCalendar();
  uitest::Held<TCalendar> keepAgain(again);
  EXPECT_EQ(stack.getTopWindow(), again);  // shown without animation, it is pushed all the same
  EXPECT_TRUE(key(again, ZIM_KEY_SELECT));
  EXPECT_EQ(closedWith(again), 0);
  EXPECT_NE(stack.getTopWindow(), again);
}

TEST_F(CalendarTest, ButtonsAndTheGridUnderTheStylus) {
  TCalendar* calendar = showCalendar();
  uitest::Held<TCalendar> keep(calendar);
  // Next month (button 6 at x 360-480).
  EXPECT_TRUE(touch(calendar, ZIM_TOUCH_PRESS, 400, 30));
  EXPECT_EQ(calendar->getDate().getMonth(), 2);
  touch(calendar, ZIM_TOUCH_RELEASE, 400, 30);
  // A tap on the grid: row 1, column 2 is day 10.
  EXPECT_TRUE(touch(calendar, ZIM_TOUCH_PRESS, 2 * 68 + 5, 60 + 65));
  EXPECT_EQ(calendar->getDate().getDay(), 10);
  touch(calendar, ZIM_TOUCH_RELEASE, 2 * 68 + 5, 60 + 65);
  // The first and the last day of February 2010 (the 28th, row 3, column 6)
  // are taken; the 29th, the next grid cell, is not a day of it.
  struct Cell {
    int day;
    bool taken;
  } cells[] = {{1, true}, {28, true}, {29, false}};
  for (const Cell& cell : cells) {
    const int x = (cell.day - 1) % 7 * 68 + 5, y = 60 + (cell.day - 1) / 7 * 60 + 5;
    calendar->setDay(10);
    touch(calendar, ZIM_TOUCH_PRESS, x, y);
    touch(calendar, ZIM_TOUCH_RELEASE, x, y);
    EXPECT_EQ(calendar->getDate().getDay(), cell.taken ? cell.day : 10) << cell.day;
    EXPECT_EQ(calendar->getDate().getMonth(), 2) << cell.day;
  }

  // Pressed on Cancel, released on OK: nothing closes.
  touch(calendar, ZIM_TOUCH_PRESS, 300, 60 + 500);
  touch(calendar, ZIM_TOUCH_RELEASE, 100, 60 + 500);
  EXPECT_EQ(stack.getTopWindow(), calendar);
  // Pressed and released on OK: confirmed.
  handler->seen.clear();
  touch(calendar, ZIM_TOUCH_PRESS, 100, 60 + 500);
  EXPECT_TRUE(touch(calendar, ZIM_TOUCH_RELEASE, 100, 60 + 500));
  EXPECT_EQ(events(calendar), (std::vector<int>{TCalendar::kClosing}));
  EXPECT_EQ(closedWith(calendar), 0);
  EXPECT_NE(stack.getTopWindow(), calendar);
}

TEST_F(CalendarTest, ACalendarIsMadeInCodeOnly) {
  TClassRegistry* registry = TClass::getRegistry();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->get(TString("TCalendar")), nullptr);
  TRef made(TClass::newInstance(&TCalendar::s_class, nullptr));
  EXPECT_NE(dynamic_cast<TCalendar*>(made.as<TObject>()), nullptr);
}

}  // namespace
