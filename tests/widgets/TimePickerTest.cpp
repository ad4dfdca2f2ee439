// The time picker: field steps with their carries, keys between and on the
// fields, select on its buttons, touches on arrows, fields and buttons, the
// drag step on the virtual clock, and its reader.
#include <gtest/gtest.h>

#include "base/TRef.h"
#include "ui/ResourceTestFiles.h"
#include "ui/TResourceFileReader.h"
#include "ui/TResourceReader.h"
#include "widgets/TButton.h"
#include "widgets/TTimePicker.h"
#include "widgets/WidgetFixture.h"

namespace {

using uitest::keyEvent;
using uitest::touchEvent;

// Up arrow above the fields, the five fields in a row (50 wide) with the
// drag area beside them, the down arrow below, then OK and Cancel.
class PickerLook : public widgettest::PlainLook {
 public:
  int contains(TComponent* component, const CZimPoint& p) override {
    (void)component;
    if (p.y < 50) return TTimePicker::PART_UP;
    if (p.y < 100) return p.x < 250 ? TTimePicker::PART_FIRST_FIELD + p.x / 50 : TTimePicker::PART_DRAG_AREA;
    if (p.y < 150) return TTimePicker::PART_DOWN;
    if (p.x < 100) return TTimePicker::PART_OK;
    if (p.x < 200) return TTimePicker::PART_CANCEL;
    return 0;
  }
};

struct Step {
  int hour, minute, field;
  bool up;
  int expectHour, expectMinute;
};

class TimePickerTest : public widgettest::WidgetFixture {
 protected:
  TTimePicker* showPicker() {
    auto* picker = new TTimePicker();
    picker->setUi(new PickerLook(), true);
    picker->setBounds(TRectangle(0, 200, 480, 300));
    picker->setFocusable(true);
    picker->setNotificationHandler(handler);
    picker->show(&stack, false);
    return picker;
  }
  bool key(TTimePicker* p, ZimKeyValue value, TEvent::KeyEventType type = TEvent::KEY_DOWN) {
    TEvent e = keyEvent(type, value);
    return p->processKeyEvent(e);
  }
  bool touch(TTimePicker* p, ZimTouchAction action, int x, int y) {
    TEvent e = touchEvent(action, x, y);
    return p->processTouchEvent(e);
  }
};

TEST_F(TimePickerTest, FieldStepsCarryAcrossMinutesHoursAndDays) {
  const Step steps[] = {
      {12, 0, 2, true, 13, 0},   // 12:00 hour up: 1 PM
      {23, 59, 4, true, 0, 0},   // a minute past 23:59 is midnight
      {0, 0, 4, false, 23, 59},
      {10, 30, 1, false, 9, 30},
      {0, 30, 1, false, 14, 30},
      {5, 30, 1, false, 5, 30},  // no tens step from 5
      {14, 5, 1, true, 0, 5},
      {1, 5, 1, true, 11, 5},
      {6, 0, 0, true, 18, 0},    // AM/PM
      {18, 0, 0, true, 6, 0},
      {3, 55, 3, true, 4, 5},    // ten minutes on carry into the hour
      {3, 5, 3, false, 2, 55},
      {11, 59, 4, true, 12, 0},  // noon: PM from 12 on
      {12, 0, 4, false, 11, 59},
  };
  for (const Step& s : steps) {
    TTimePicker picker;
    ASSERT_TRUE(picker.setTime(s.hour, s.minute));
    if (s.up) picker.stepUp(s.field); else picker.stepDown(s.field);
    EXPECT_EQ(picker.getHour(), s.expectHour) << s.hour << ":" << s.minute << " field " << s.field;
    EXPECT_EQ(picker.getMinute(), s.expectMinute) << s.hour << ":" << s.minute << " field " << s.field;
    EXPECT_EQ(picker.isPm(), s.expectHour >= 12);
  }
  TTimePicker picker;
  EXPECT_FALSE(picker.setTime(24, 0));
  EXPECT_FALSE(picker.setTime(1, 60));
  EXPECT_EQ(picker.getHour(), 12);
  EXPECT_FALSE(picker.isPm());  // the initial 12:00 has PM clear until a change
}

// The 12-hour form around its two turns, and the ends of the time range.
TEST_F(TimePickerTest, TwelveHourFormAndTheEndsOfTheDay) {
  const int hour12[][2] = {{0, 0}, {1, 1}, {11, 11}, {12, 12}, {13, 1}, {23, 11}};
  for (const auto& h : hour12) {
    TTimePicker picker;
    ASSERT_TRUE(picker.setTime(h[0], 30));
    EXPECT_EQ(picker.getHour12(), h[1]) << h[0];
  }
  struct Case {
    int hour, minute;
    bool taken;
  } cases[] = {{0, 0, true}, {23, 59, true}, {24, 0, false}, {23, 60, false}, {-1, 0, false}, {0, -1, false}};
  for (const Case& c : cases) {
    TTimePicker picker;
    EXPECT_EQ(picker.setTime(c.hour, c.minute), c.taken) << c.hour << ":" << c.minute;
    EXPECT_EQ(picker.getHour(), c.taken ? c.hour : 12) << c.hour << ":" << c.minute;
  }
}

// A press selects the field it falls on, the first and the last of the five
// included; a press on a button beside them selects no field.
TEST_F(TimePickerTest, APressSelectsEachFieldAndNothingBeyondThem) {
  TTimePicker* picker = showPicker();
  uitest::Held<TTimePicker> keep(picker);
  for (int field : {4, 0, 1, 3}) {
    EXPECT_TRUE(touch(picker, ZIM_TOUCH_PRESS, field * 50 + 25, 70)) << field;
    touch(picker, ZIM_TOUCH_RELEASE, field * 50 + 25, 70);
    EXPECT_EQ(picker->getSelectedField(), field);
  }
  EXPECT_TRUE(touch(picker, ZIM_TOUCH_PRESS, 50, 170));  // OK
  EXPECT_EQ(picker->getSelectedField(), 3);
  EXPECT_TRUE(picker->getOkButton()->isFocused());
}

TEST_F(TimePickerTest, KeysMoveBetweenAndChangeTheFields) {
  TTimePicker* picker = showPicker();
  EXPECT_TRUE(key(picker, ZIM_KEY_LEFT));
  EXPECT_EQ(picker->getSelectedField(), 4);
  EXPECT_TRUE(key(picker, ZIM_KEY_RIGHT));
  EXPECT_EQ(picker->getSelectedField(), 0);
  key(picker, ZIM_KEY_RIGHT);
  key(picker, ZIM_KEY_RIGHT);
  EXPECT_TRUE(key(picker, ZIM_KEY_UP));
  EXPECT_TRUE(picker->isUpPressed());
  EXPECT_EQ(picker->getHour(), 13);
  EXPECT_TRUE(picker->isPm());
  EXPECT_EQ(picker->getHour12(), 1);
  EXPECT_TRUE(key(picker, ZIM_KEY_UP, TEvent::KEY_UP));  // lets go of the arrow
  EXPECT_FALSE(picker->isUpPressed());
  EXPECT_TRUE(key(picker, ZIM_KEY_DOWN));
  EXPECT_EQ(picker->getHour(), 12);
}

TEST_F(TimePickerTest, SelectOnAFocusedButtonAnswersAndCloses) {
  struct Case {
    bool ok;
    int code;
  };
  for (const Case c : {Case{true, TTimePicker::kOkEvent}, Case{false, TTimePicker::kCancelEvent}}) {
    TTimePicker* picker = showPicker();
    uitest::Held<TTimePicker> keep(picker);
    ASSERT_EQ(stack.getTopWindow(), picker);
    (c.ok ? picker->getOkButton() : picker->getCancelButton())->requestFocus(0);
    handler->seen.clear();
    EXPECT_TRUE(key(picker, ZIM_KEY_SELECT));
    int answers = 0;
    for (const auto& s : handler->seen) answers += s.component == picker && s.code == c.code;
    EXPECT_EQ(answers, 1);
    EXPECT_NE(stack.getTopWindow(), picker);
  }
}

TEST_F(TimePickerTest, TouchesOnArrowsFieldsAndButtons) {
  TTimePicker* picker = showPicker();
  uitest::Held<TTimePicker> keep(picker);
  // A tap on the minute-ones field selects it; the up arrow steps it once.
  touch(picker, ZIM_TOUCH_PRESS, 210, 70);
  touch(picker, ZIM_TOUCH_RELEASE, 210, 70);
  EXPECT_EQ(picker->getSelectedField(), 4);
  EXPECT_TRUE(touch(picker, ZIM_TOUCH_PRESS, 10, 10));
  EXPECT_TRUE(picker->isUpPressed());
  EXPECT_TRUE(touch(picker, ZIM_TOUCH_RELEASE, 10, 10));
  EXPECT_EQ(picker->getMinute(), 1);
  EXPECT_FALSE(picker->isUpPressed());

  // Pressed on OK, slid onto Cancel, released there: nothing closes.
  EXPECT_TRUE(touch(picker, ZIM_TOUCH_PRESS, 50, 200));
  EXPECT_TRUE(picker->getOkButton()->isFocusVisible());
  EXPECT_FALSE(touch(picker, ZIM_TOUCH_MOVE, 150, 200));
  EXPECT_FALSE(picker->getOkButton()->isFocusVisible());
  EXPECT_FALSE(touch(picker, ZIM_TOUCH_RELEASE, 150, 200));
  EXPECT_EQ(stack.getTopWindow(), picker);

  // Pressed and released on OK: the picker closes.
  handler->seen.clear();
  touch(picker, ZIM_TOUCH_PRESS, 50, 200);
  EXPECT_TRUE(touch(picker, ZIM_TOUCH_RELEASE, 50, 200));
  EXPECT_EQ(handler->count(TTimePicker::kOkEvent), 1);
  EXPECT_NE(stack.getTopWindow(), picker);
}

TEST_F(TimePickerTest, ADragUpStepsTheFieldOnceAfterTenMilliseconds) {
  TTimePicker* picker = showPicker();
  uitest::Held<TTimePicker> keep(picker);
  key(picker, ZIM_KEY_LEFT);  // minute ones
  EXPECT_TRUE(touch(picker, ZIM_TOUCH_PRESS, 400, 90));
  EXPECT_TRUE(touch(picker, ZIM_TOUCH_RELEASE, 400, 60));
  EXPECT_EQ(picker->getDragDistance(), 30);
  EXPECT_EQ(picker->getMinute(), 0);
  run(10);
  EXPECT_EQ(picker->getMinute(), 1);
  run(50);
  EXPECT_EQ(picker->getMinute(), 1);  // one step per drag
}

TEST_F(TimePickerTest, TheReaderReadsTheDialogLevels) {
  TRef reader = restest::compiledReader(folder_, QEV_FIXTURES_DIR "/widgets/headers/Headers.xml");
  ASSERT_TRUE(reader);
  TRef holder(reader.as<TResourceReader>()->readComponent(ZimResourceId::make(9, 10), false));
  auto* picker = dynamic_cast<TTimePicker*>(holder.as<TComponent>());
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isDimBackground());
  EXPECT_EQ(picker->getHour(), 12);
  EXPECT_NE(picker->getOkButton(), nullptr);
  reader.release();
}

}  // namespace
