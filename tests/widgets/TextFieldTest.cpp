// Text field editing, byte limits, masking, the keys and the keypad round
// trip, with the component events the field sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/CodePage.h"
#include "host/KeypadHost.h"
#include "host/Settings.h"
#include "platform/ZimPlatform.h"
#include "widgets/TMultiLineTextLayout.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextField.h"
#include "widgets/WidgetFixture.h"

namespace {

std::string cp(const char* utf8) { return host::utf8ToCp949(utf8); }
std::string str(const TString& s) { return std::string(s.c_str()); }

class TextFieldTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    TClass::registerClass(&TTextField::s_class);
    field = place(new TTextField(), TRectangle(0, 0, 200, 30));
    field->setOption15(true);
  }
  bool key(int type, int value, uint8_t repeat = 0) {
    TEvent e;
    e.setKeyEvent(static_cast<TEvent::KeyEventType>(type), static_cast<ZimKeyValue>(value), repeat);
    return field->processKeyEvent(e);
  }
  bool tap() {
    TEvent e;
    e.setTouchEvent(ZIM_TOUCH_PRESS, CZimPoint(5, 5));
    field->processTouchEvent(e);
    e.setTouchEvent(ZIM_TOUCH_RELEASE, CZimPoint(5, 5));
    return field->processTouchEvent(e);
  }
  // Events the field itself sent (the window reports child focus changes
  // with codes of the same range).
  int sent(int code) const {
    int n = 0;
    for (const auto& s : handler->seen) n += s.component == field && s.code == code;
    return n;
  }
  TTextField* field = nullptr;
};

TEST_F(TextFieldTest, SetTextFlattensBreaksAndCutsAtTheLimitWithoutSplittingACharacter) {
  field->setText("a\r\nb\nc\rd");
  EXPECT_EQ(str(field->getText()), "a b c d");
  field->setText("0123456789012345678901234");
  EXPECT_EQ(str(field->getText()), "01234567890123456789");
  EXPECT_EQ(field->getCaretPosition(), 20);
  field->setMaxLength(10);
  EXPECT_EQ(str(field->getText()), "0123456789");
  EXPECT_EQ(field->getCaretPosition(), 10);
  // 9 ASCII bytes and a two-byte character: the half character is dropped.
  const std::string korean = "123456789" + cp("가");
  field->setText(korean.c_str());
  EXPECT_EQ(str(field->getText()), "123456789");
}

TEST_F(TextFieldTest, InsertAndDeleteKeepTheLimit) {
  field->setText("abc");
  field->setCaretPosition(1);
  EXPECT_TRUE(field->insertText("XY"));
  EXPECT_EQ(str(field->getText()), "aXYbc");
  EXPECT_EQ(field->getCaretPosition(), 3);
  EXPECT_FALSE(field->insertText("0123456789012345"));
  EXPECT_TRUE(field->deleteRange(1, 3));
  EXPECT_EQ(str(field->getText()), "abc");
  EXPECT_EQ(field->getCaretPosition(), 1);
  field->setCaretPosition(99);
  EXPECT_EQ(field->getCaretPosition(), 3);
}

// The device password is a setting the platform checks typed text against.
class DevicePasswordSetting {
 public:
  explicit DevicePasswordSetting(const char* utf8) {
    setenv("QEV_DEVICE_PASSWORD", utf8, 1);
    host::reloadSettings();
  }
  ~DevicePasswordSetting() {
    unsetenv("QEV_DEVICE_PASSWORD");
    host::reloadSettings();
  }
};

TEST_F(TextFieldTest, DevicePasswordFieldHoldsOnlyTheMarkOfAVerifiedPassword) {
  field->setOptionField6(4);
  field->setMasked(true, true);
  ASSERT_TRUE(field->isMasked());
  ASSERT_TRUE(field->isDevicePassword());
  char mark[10] = {};
  ZIMPL_getDevicePasswordStr(mark, 10);
  struct Case {
    const char* setting;  // null: no device password
    std::string typed;
    bool verified;
  };
  const Case cases[] = {
      {nullptr, "4321", false},
      {nullptr, "", false},
      {nullptr, "GRANTED", false},
      {"4321", "4321", true},
      {"4321", "GRANTED", false},  // no answer word stands in for the password
      {"4321", "43210", false},
      {"4321", "432", false},
      {"4321", "", false},
      {"", "", false},  // an empty setting is no device password
      {"비번1", cp("비번1"), true},  // the setting is UTF-8, the text CP949
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "(none)") + " / " + c.typed);
    std::unique_ptr<DevicePasswordSetting> setting;
    if (c.setting) setting = std::make_unique<DevicePasswordSetting>(c.setting);
    field->setText("");
    field->setText(c.typed.c_str());
    const std::string held = c.verified ? std::string(mark) : std::string();
    EXPECT_EQ(str(field->getText()), held);
    EXPECT_EQ(str(field->getTextLayout()->getText()), std::string(held.size(), '*'));
  }
  EXPECT_FALSE(field->insertText("1"));
  EXPECT_FALSE(field->deleteRange(0, 1));

  // Through the keypad: the typed password is checked and not kept, nor
  // left in the keypad's buffer.
  DevicePasswordSetting setting("4321");
  field->setText("");
  ZIMPL_setKeypadStr("4321");
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_KEYPAD_TEXT));
  EXPECT_EQ(str(field->getText()), mark);
  char left[8] = {'x'};
  ZIMPL_getKeypadStr(left, sizeof left);
  EXPECT_STREQ(left, "");
}

TEST_F(TextFieldTest, MaskingIsRefusedWhileKoreanOrPickerModeIsAllowed) {
  field->setMasked(true, false);
  EXPECT_FALSE(field->isMasked());
  field->setOptionField6(4);
  field->setMasked(true, false);
  EXPECT_TRUE(field->isMasked());
  // A plain masked field keeps what it is given, masked in its layout.
  field->setText("1234");
  EXPECT_EQ(str(field->getText()), "1234");
  EXPECT_EQ(str(field->getTextLayout()->getText()), "****");
  field->setMasked(false, false);
  EXPECT_TRUE(field->isMasked());
}

TEST_F(TextFieldTest, BackKeyEventsAndDeletion) {
  EXPECT_FALSE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(sent(TTextField::EVENT_BACK_ON_EMPTY), 1);
  field->setText(("ab" + cp("가")).c_str());
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_BACK));
  EXPECT_EQ(str(field->getText()), "ab" + cp("가"));  // deleted at key up
  EXPECT_TRUE(key(TEvent::KEY_UP, ZIM_KEY_BACK));
  EXPECT_EQ(str(field->getText()), "ab");
  EXPECT_EQ(sent(TTextField::EVENT_CHANGED), 1);
  // A long press deletes everything before the caret; its key up does nothing more.
  field->setText("hello");
  field->setCaretPosition(3);
  key(TEvent::KEY_DOWN, ZIM_KEY_BACK);
  EXPECT_TRUE(key(TEvent::KEY_REPEAT, ZIM_KEY_BACK));
  EXPECT_EQ(str(field->getText()), "lo");
  EXPECT_TRUE(key(TEvent::KEY_UP, ZIM_KEY_BACK));
  EXPECT_EQ(str(field->getText()), "lo");
}

TEST_F(TextFieldTest, ArrowKeysMoveTheCaretAndRightAtTheEndAppendsASpace) {
  field->setText("ab");
  key(TEvent::KEY_DOWN, ZIM_KEY_RIGHT);
  EXPECT_TRUE(key(TEvent::KEY_UP, ZIM_KEY_RIGHT));
  EXPECT_EQ(str(field->getText()), "ab ");
  EXPECT_EQ(field->getCaretPosition(), 3);
  key(TEvent::KEY_DOWN, ZIM_KEY_LEFT);
  key(TEvent::KEY_REPEAT, ZIM_KEY_LEFT);
  EXPECT_EQ(field->getCaretPosition(), 0);
  key(TEvent::KEY_UP, ZIM_KEY_LEFT);
  key(TEvent::KEY_DOWN, ZIM_KEY_RIGHT);
  key(TEvent::KEY_REPEAT, ZIM_KEY_RIGHT);
  EXPECT_EQ(field->getCaretPosition(), 3);
  // A full field refuses the space with event 33.
  field->setMaxLength(3);
  key(TEvent::KEY_UP, ZIM_KEY_RIGHT);
  key(TEvent::KEY_DOWN, ZIM_KEY_RIGHT);
  key(TEvent::KEY_UP, ZIM_KEY_RIGHT);
  EXPECT_EQ(str(field->getText()), "ab ");
  EXPECT_EQ(sent(TTextField::EVENT_FULL), 1);
}

TEST_F(TextFieldTest, LongPressDigitInsertsAndMasksIt) {
  field->setOptionField6(4);
  field->setMasked(true, false);
  key(TEvent::KEY_DOWN, ZIM_KEY_7);
  EXPECT_TRUE(key(TEvent::KEY_REPEAT, ZIM_KEY_7));
  EXPECT_EQ(str(field->getText()), "7");
  EXPECT_EQ(str(field->getTextLayout()->getText()), "*");
  EXPECT_TRUE(key(TEvent::KEY_UP, ZIM_KEY_7));  // ends the long press
  EXPECT_EQ(str(field->getText()), "7");
}

TEST_F(TextFieldTest, ReadOnlyFieldSendsEvent36) {
  field->setReadOnly(true);
  EXPECT_FALSE(key(TEvent::KEY_DOWN, ZIM_KEY_1));
  EXPECT_EQ(sent(TTextField::EVENT_READ_ONLY), 1);
}

TEST_F(TextFieldTest, KeypadRoundTrip) {
  field->setText("abc");
  field->setFocusable(true);
  // The first tap only focuses.
  EXPECT_FALSE(tap());
  EXPECT_TRUE(field->isFocused());
  EXPECT_FALSE(host::isKeypadOpen());
  EXPECT_TRUE(tap());
  ASSERT_TRUE(host::isKeypadOpen());
  EXPECT_EQ(host::headless::keypadText(), "abc");
  EXPECT_TRUE(host::headless::keypadAnswer("영화 예매"));
  run(0);
  // The shell turns the answer into key 256; here the test delivers it.
  ZIMPL_setKeypadExecuted(0);
  ZIMPL_setKeypadStr(cp("영화 예매").c_str());
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_KEYPAD_TEXT));
  EXPECT_EQ(str(field->getText()), cp("영화 예매"));
  EXPECT_EQ(sent(TTextField::EVENT_KEYPAD_APPLIED), 1);
  EXPECT_EQ(sent(TTextField::EVENT_CHANGED), 1);
  // Repeat byte 255 applies no text but still reports.
  ZIMPL_setKeypadStr("zzz");
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_KEYPAD_TEXT, 255));
  EXPECT_EQ(str(field->getText()), cp("영화 예매"));
  EXPECT_EQ(sent(TTextField::EVENT_CHANGED), 2);
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_KEYPAD_CLOSED));
  EXPECT_EQ(sent(TTextField::EVENT_KEYPAD_CLOSED), 1);
}

TEST_F(TextFieldTest, CaretBlinksWhileFocusedAndStopsOnFocusLoss) {
  field->setFocusable(true);
  field->setOption16(true);
  field->setFocus(true);
  EXPECT_TRUE(field->isCaretOn());
  run(TTextField::kCaretInterval);
  EXPECT_FALSE(field->isCaretOn());
  run(TTextField::kCaretInterval);
  EXPECT_TRUE(field->isCaretOn());
  field->setFocus(false);
  EXPECT_FALSE(field->isCaretOn());
  run(3 * TTextField::kCaretInterval);
  EXPECT_FALSE(field->isCaretOn());
  // With the caret always shown it keeps blinking without the focus.
  field->setCaretAlwaysShown(true);
  field->setFocus(true);
  field->setFocus(false);
  EXPECT_TRUE(field->isCaretOn());
  run(TTextField::kCaretInterval);
  EXPECT_FALSE(field->isCaretOn());
}

TEST_F(TextFieldTest, KeypadTextLongerThanTheLimitIsCut) {
  field->setMaxLength(4);
  ZIMPL_setKeypadStr("123456789");
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_KEYPAD_TEXT));
  EXPECT_EQ(str(field->getText()), "1234");
  // A two-byte character across the limit goes whole, leaving no lead byte.
  struct Case {
    int limit;
    std::string answer, kept;
  };
  const Case cases[] = {
      {10, "123456789" + cp("가"), "123456789"},
      {11, "123456789" + cp("가"), "123456789" + cp("가")},
      {4, cp("가나다"), cp("가나")},
      {1, cp("가"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    field->setMaxLength(c.limit);
    ZIMPL_setKeypadStr(c.answer.c_str());
    EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_KEYPAD_TEXT));
    EXPECT_EQ(str(field->getText()), c.kept);
    EXPECT_EQ(str(field->getTextLayout()->getText()), c.kept);
  }
}

// Every way a field takes input, at its maximum length: the input that
// reaches the limit exactly is taken, one byte more is refused with event
// 33 and leaves the text as it was.
TEST_F(TextFieldTest, InputReachingTheMaximumIsTakenAndOneByteMoreRefused) {
  enum Action { kInsert, kInsertAt0, kRight, kLongDigit };
  struct Case {
    const char* name;
    Action action;
    int max;
    std::string text;
    std::string insert;  // for the two inserts
    std::string expect;
    bool taken;
    int fullEvents;
  };
  const std::string ga = cp("가");
  const Case cases[] = {
      {"insert reaches the limit", kInsert, 5, "abc", "de", "abcde", true, 0},
      {"insert one past", kInsert, 5, "abc", "def", "abc", false, 0},
      {"insert into a full field", kInsert, 3, "abc", "d", "abc", false, 0},
      {"two-byte insert reaches the limit", kInsert, 5, "abc", ga, "abc" + ga, true, 0},
      {"two-byte insert one past", kInsert, 4, "abc", ga, "abc", false, 0},
      {"insert at the front reaches the limit", kInsertAt0, 4, "abc", "z", "zabc", true, 0},
      {"insert at the front one past", kInsertAt0, 3, "abc", "z", "abc", false, 0},
      {"right appends the last byte", kRight, 3, "ab", "", "ab ", true, 0},
      {"right on a full field", kRight, 2, "ab", "", "ab", false, 1},
      {"long digit fills the last byte", kLongDigit, 3, "ab", "", "ab7", true, 0},
      {"long digit on a full field", kLongDigit, 2, "ab", "", "ab", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler->seen.clear();
    field->setMaxLength(c.max);
    field->setText(c.text.c_str());
    ASSERT_EQ(str(field->getText()), c.text);
    bool taken = false;
    switch (c.action) {
      case kInsert:
        taken = field->insertText(c.insert.c_str());
        break;
      case kInsertAt0:
        taken = field->insertTextAt(c.insert.c_str(), 0);
        break;
      case kRight:
        key(TEvent::KEY_DOWN, ZIM_KEY_RIGHT);
        key(TEvent::KEY_UP, ZIM_KEY_RIGHT);
        taken = sent(TTextField::EVENT_CHANGED) == 1;
        break;
      case kLongDigit:
        key(TEvent::KEY_DOWN, ZIM_KEY_7);
        key(TEvent::KEY_REPEAT, ZIM_KEY_7);
        key(TEvent::KEY_UP, ZIM_KEY_7);
        taken = sent(TTextField::EVENT_CHANGED) == 1;
        break;
    }
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(str(field->getText()), c.expect);
    EXPECT_EQ(str(field->getTextLayout()->getText()), c.expect);
    EXPECT_EQ(sent(TTextField::EVENT_FULL), c.fullEvents);
  }
}

// The digit keys compose nothing here, but the fullness test still answers,
// with the keypad open or not: below the limit the key is taken (event 35);
// at the limit, or (keypad closed) with the caret standing at it, it is
// refused (event 33). Overwriting takes it inside a full text.
TEST_F(TextFieldTest, DigitKeysAreRefusedFromTheMaximumOn) {
  struct Case {
    int max;
    std::string text;
    int caret;
    bool overwrite;
    bool keypadOpen;
    bool taken;
  };
  const Case cases[] = {
      {4, "abc", 3, false, false, true},
      {3, "abc", 3, false, false, false},
      {3, "abc", 0, false, false, false},  // full, whatever the caret
      {3, "abc", 0, true, false, true},    // overwriting inside a full text
      {3, "abc", 3, true, false, false},   // the caret at the limit
      {4, "abc", 3, true, false, true},
      {4, "abc", 3, false, true, true},
      {3, "abc", 0, false, true, false},
      {3, "abc", 3, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.text << " caret " << c.caret << " overwrite " << c.overwrite
                                    << " keypad " << c.keypadOpen);
    handler->seen.clear();
    field->setOption12(c.overwrite);
    field->setMaxLength(c.max);
    field->setText(c.text.c_str());
    field->setCaretPosition(c.caret);
    ZIMPL_setKeypadExecuted(c.keypadOpen ? 1 : 0);
    key(TEvent::KEY_DOWN, ZIM_KEY_1);
    EXPECT_EQ(key(TEvent::KEY_UP, ZIM_KEY_1), c.taken);
    ZIMPL_setKeypadExecuted(0);
    EXPECT_EQ(sent(TTextField::EVENT_CHANGED), c.taken ? 1 : 0);
    EXPECT_EQ(sent(TTextField::EVENT_FULL), c.taken ? 0 : 1);
    EXPECT_EQ(str(field->getText()), c.text);
  }
}

// A text of exactly the maximum length is kept whole by setText and by a
// lower maximum equal to its length; the caret stays where it was then.
TEST_F(TextFieldTest, ATextOfExactlyTheMaximumIsKept) {
  field->setText("01234567890123456789");  // 20 bytes, the default limit
  EXPECT_EQ(str(field->getText()), "01234567890123456789");
  EXPECT_EQ(field->getCaretPosition(), 20);
  field->setText("0123456789");
  field->setCaretPosition(4);
  field->setMaxLength(10);
  EXPECT_EQ(str(field->getText()), "0123456789");
  EXPECT_EQ(field->getCaretPosition(), 4);
  field->setMaxLength(9);
  EXPECT_EQ(str(field->getText()), "012345678");
  EXPECT_EQ(field->getCaretPosition(), 9);
}

}  // namespace
