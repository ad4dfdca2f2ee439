// Text area: line breaks kept, caret between lines with up and down, the
// read-only viewer's scrolling and the scroll bar that follows the caret;
// the search field behaving as a text field.
#include <gtest/gtest.h>

#include "base/TFont.h"
#include "host/KeypadHost.h"
#include "platform/ZimPlatform.h"
#include "widgets/TScrollBar.h"
#include "widgets/TSearchField.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextLayout.h"
#include "widgets/LookProperties.h"
#include "widgets/WidgetFixture.h"

namespace {

std::string str(const TString& s) { return std::string(s.c_str()); }

class TextAreaTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    widgettest::WidgetFixture::SetUp();
    TClass::registerClass(&TTextArea::s_class);
    TClass::registerClass(&TSearchField::s_class);
    font = new TFont("Tahoma", TFont::FONT_SIZE_MEDIUM, TFont::FONT_STYLE_PLAIN);
    fontRef = font;
    area = place(new TTextArea(), TRectangle(0, 0, 200, 60));
    area->setOption15(true);
    TTextLayout* layout = area->getTextLayout();
    layout->setFont(font);
    layout->setAlignment(1);
    layout->setBounds(TRectangle(0, 0, 200, 60));
  }
  bool key(int type, int value) {
    TEvent e;
    e.setKeyEvent(static_cast<TEvent::KeyEventType>(type), static_cast<ZimKeyValue>(value));
    return area->processKeyEvent(e);
  }
  int line() { return area->getTextLayout()->lineOfPosition(area->getCaretPosition()); }

  TFont* font = nullptr;
  TRef fontRef;
  TTextArea* area = nullptr;
};

TEST_F(TextAreaTest, NewAreaDefaultsAndKeptLineBreaks) {
  EXPECT_EQ(area->getMaxLength(), 1024);
  EXPECT_TRUE(area->getTextLayout()->isMultiLine());
  EXPECT_FALSE(area->isScrollBarVisible());
  EXPECT_TRUE(area->isKindOf(&TTextField::s_class));
  EXPECT_FALSE(area->isKindOf(&TTextArea::s_class));
  area->setText("a\nb");
  EXPECT_EQ(str(area->getText()), "a\nb");
}

TEST_F(TextAreaTest, UpAndDownMoveTheCaretBetweenLines) {
  area->setText("abc\ndef\nghi");
  area->setCaretPosition(2);
  ASSERT_EQ(area->getTextLayout()->getLineCount(), 3);
  EXPECT_FALSE(key(TEvent::KEY_DOWN, ZIM_KEY_UP));  // the focus may leave upwards
  key(TEvent::KEY_UP, ZIM_KEY_UP);
  EXPECT_EQ(line(), 0);
  EXPECT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_DOWN));
  EXPECT_TRUE(key(TEvent::KEY_UP, ZIM_KEY_DOWN));
  EXPECT_EQ(line(), 1);
  // A long press goes to the last line; its key up does nothing more.
  key(TEvent::KEY_DOWN, ZIM_KEY_UP);
  key(TEvent::KEY_UP, ZIM_KEY_UP);
  EXPECT_EQ(line(), 0);
  key(TEvent::KEY_DOWN, ZIM_KEY_DOWN);
  EXPECT_TRUE(key(TEvent::KEY_REPEAT, ZIM_KEY_DOWN));
  EXPECT_EQ(line(), 2);
  EXPECT_TRUE(key(TEvent::KEY_UP, ZIM_KEY_DOWN));
  EXPECT_EQ(line(), 2);
}

TEST_F(TextAreaTest, ReadOnlyViewerScrollsByLinesWithinTheText) {
  area->setText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  area->setReadOnly(true);
  TTextLayout* layout = area->getTextLayout();
  const int limit = layout->getTextHeight() - 60;
  ASSERT_GT(limit, 0);
  EXPECT_FALSE(key(TEvent::KEY_DOWN, ZIM_KEY_UP));
  const int step = area->getLineHeight() + area->getLineSpacing();
  ASSERT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_DOWN));
  EXPECT_TRUE(key(TEvent::KEY_UP, ZIM_KEY_DOWN));
  EXPECT_EQ(area->getScrollPosition(), step);
  for (int i = 0; i < 20; ++i) {
    key(TEvent::KEY_DOWN, ZIM_KEY_DOWN);
    key(TEvent::KEY_UP, ZIM_KEY_DOWN);
  }
  EXPECT_EQ(area->getScrollPosition(), limit);
  EXPECT_EQ(area->getScrollBar()->getValue(), limit);
  EXPECT_FALSE(key(TEvent::KEY_DOWN, ZIM_KEY_DOWN));
  // Any other key tells the window.
  key(TEvent::KEY_DOWN, ZIM_KEY_1);
  EXPECT_EQ(handler->count(TTextField::EVENT_READ_ONLY), 1);
}

TEST_F(TextAreaTest, ScrollFollowsTheCaretAndResetsForShortText) {
  area->setText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  area->syncScroll();  // caret at the end
  TTextLayout* layout = area->getTextLayout();
  EXPECT_EQ(area->getScrollPosition(), layout->getTextHeight() - 60);
  EXPECT_TRUE(area->isScrollBarVisible());
  area->setText("short");
  area->syncScroll();
  EXPECT_EQ(area->getScrollPosition(), 0);
  EXPECT_EQ(area->getScrollBar()->getMaximum(), 0);
  EXPECT_FALSE(area->isScrollBarVisible());
}

// A text exactly as high as the area needs no scroll bar; one pixel less
// room and it scrolls.
TEST_F(TextAreaTest, ATextExactlyAsHighAsTheAreaDoesNotScroll) {
  area->setText("1\n2\n3");
  TTextLayout* layout = area->getTextLayout();
  const int t = layout->getTextHeight();
  ASSERT_GT(t, 0);
  struct Case {
    int height;
    bool scrolls;
  } cases[] = {{t + 1, false}, {t, false}, {t - 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    layout->setBounds(TRectangle(0, 0, 200, c.height));
    area->syncScroll();
    EXPECT_EQ(area->isScrollBarVisible(), c.scrolls);
    EXPECT_EQ(area->getScrollBar()->getMaximum(), c.scrolls ? t : 0);
    EXPECT_EQ(area->getScrollPosition(), c.scrolls ? 1 : 0);  // the caret at the end
  }
  // Read-only, the keys scroll only a text higher than the area, down to its
  // last pixel and back up from the first one.
  area->setReadOnly(true);
  layout->setBounds(TRectangle(0, 0, 200, t));
  EXPECT_FALSE(key(TEvent::KEY_DOWN, ZIM_KEY_DOWN));
  layout->setBounds(TRectangle(0, 0, 200, t - 1));
  area->syncScroll();
  ASSERT_EQ(area->getScrollPosition(), 1);
  EXPECT_FALSE(key(TEvent::KEY_DOWN, ZIM_KEY_DOWN));  // already at the end
  ASSERT_TRUE(key(TEvent::KEY_DOWN, ZIM_KEY_UP));
  EXPECT_TRUE(key(TEvent::KEY_UP, ZIM_KEY_UP));
  EXPECT_EQ(area->getScrollPosition(), 0);
  EXPECT_FALSE(key(TEvent::KEY_DOWN, ZIM_KEY_UP));
}

// The pen moves the caret as a drag from 5 pixels away from the press on,
// across or down; closer, it is a tap that puts the caret under the press.
// The same rule holds for a single-line field (across only).
TEST_F(TextAreaTest, APenFivePixelsFromThePressIsADrag) {
  area->setText("iiiiiiii\niiiiiiii");
  area->setFocusable(true);
  area->requestFocus(0);
  ASSERT_TRUE(area->isFocused());
  TTextLayout* layout = area->getTextLayout();
  const int below = layout->getLineTop(1);  // the first y of line 1
  ASSERT_GT(below, 5);
  // Each case tells a tap from a drag: 5 pixels across or down reach
  // another position than the press.
  ASSERT_NE(layout->positionFromPoint(0, 6), layout->positionFromPoint(0, 1));
  ASSERT_NE(layout->lineFromY(below + 2), layout->lineFromY(below - 3));
  struct Case {
    int dx, dy;
    bool drag;
  } cases[] = {{4, 0, false}, {5, 0, true},  {-4, 0, false}, {-5, 0, true},
               {0, 4, false}, {0, 5, true},  {0, -4, false}, {0, -5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    // Pressed at the left of line 0, 3 pixels above line 1; a pen to the
    // left presses further right, a pen upwards presses 2 pixels into line 1.
    const CZimPoint press(c.dx < 0 ? 6 : 1, c.dy < 0 ? below + 2 : below - 3);
    const CZimPoint pen(press.x + c.dx, press.y + c.dy);
    area->setCaretPosition(3);
    area->setPressPoint(press);
    area->setPenPoint(pen);
    area->updatePenSelection();
    const CZimPoint at = c.drag ? pen : press;
    EXPECT_EQ(area->getCaretPosition(), layout->positionFromPoint(layout->lineFromY(at.y), at.x));
  }

  TTextField* field = place(new TTextField(), TRectangle(0, 100, 200, 30));
  field->setOption15(true);
  field->getTextLayout()->setFont(font);
  field->getTextLayout()->setAlignment(1);
  field->getTextLayout()->setBounds(TRectangle(0, 100, 200, 30));
  field->setText("iiiiiiii");
  field->setFocusable(true);
  field->requestFocus(0);
  ASSERT_TRUE(field->isFocused());
  struct Across {
    int press, pen;
    bool drag;
  } across[] = {{1, 5, false}, {1, 6, true}, {6, 2, false}, {6, 1, true}};
  for (const Across& c : across) {
    field->setCaretPosition(3);
    field->setPressPoint(CZimPoint(c.press, 5));
    field->setPenPoint(CZimPoint(c.pen, 5));
    field->updatePenSelection();
    EXPECT_EQ(field->getCaretPosition(), field->getTextLayout()->positionFromPoint(0, c.drag ? c.pen : c.press))
        << c.press << " to " << c.pen;
  }
}

TEST_F(TextAreaTest, SelfSizingFollowsTheTextWithinMinimumAndMaximum) {
  area->setOptionFlag(true);
  area->setMinimumBounds(TRectangle(0, 0, 200, 10));
  area->setMaximumBounds(TRectangle(0, 0, 200, 50));
  area->setText("a");
  EXPECT_TRUE(area->doLayout());
  TRectangle b;
  area->getBounds(b);
  EXPECT_EQ(b.getHeight(), area->getTextLayout()->getTextHeight() + (area->getLineSpacing() < 0 ? 0 : area->getLineSpacing()));
  EXPECT_EQ(handler->count(ZIM_EVENT_RESIZED), 1);
  area->setText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  EXPECT_TRUE(area->doLayout());
  area->getBounds(b);
  EXPECT_EQ(b.getHeight(), 50);
  EXPECT_FALSE(area->doLayout());
}

TEST_F(TextAreaTest, AnAlwaysShownBarTakesItsGapWidthAndRightMarginFromTheText) {
  // The look's three bar metrics, distinct so that a swapped or missing one shows.
  auto* look = static_cast<widgettest::PlainLook*>(area->getUi());
  look->ints[lookprop::kTextAreaBarGap] = 5;
  look->ints[lookprop::kTextAreaBarWidth] = 7;
  look->ints[lookprop::kTextAreaBarRightMargin] = 11;
  look->ints[lookprop::kTextAreaLineSpacing] = 3;
  area->setOptionFlag(true);
  area->setMinimumBounds(TRectangle(0, 0, 200, 10));
  area->setMaximumBounds(TRectangle(0, 0, 200, 50));
  area->setLineSpacing(-1, false);
  area->setScrollBarAlways(true);
  area->getTextLayout()->setBounds(TRectangle());
  area->setText("a");
  EXPECT_TRUE(area->doLayout());
  EXPECT_EQ(area->getTextLayout()->getBounds().getWidth(), 200 - 5 - 7 - 11);
  TRectangle b;
  area->getBounds(b);
  EXPECT_EQ(b.getHeight(), area->getTextLayout()->getTextHeight() + 3) << "the look's spacing stands in for a negative one";
}

TEST_F(TextAreaTest, TapOnTheFocusedAreaOpensTheKeypadUnlessTheWindowTakesTheSelect) {
  area->setFocusable(true);
  area->setText("a\nb");
  auto tap = [&] {
    TEvent e;
    e.setTouchEvent(ZIM_TOUCH_PRESS, CZimPoint(5, 5));
    area->processTouchEvent(e);
    e.setTouchEvent(ZIM_TOUCH_RELEASE, CZimPoint(5, 5));
    return area->processTouchEvent(e);
  };
  handler->react = [](TEvent& e) { return e.getSubType() == ZIM_EVENT_SELECT; };
  tap();
  tap();
  EXPECT_FALSE(host::isKeypadOpen());
  handler->react = nullptr;
  EXPECT_TRUE(tap());
  ASSERT_TRUE(host::isKeypadOpen());
  EXPECT_TRUE(host::headless::keypadCancel());
  run(0);
  ZIMPL_setKeypadExecuted(0);
}

TEST_F(TextAreaTest, SearchFieldIsATextField) {
  auto* search = place(new TSearchField(), TRectangle(0, 70, 100, 20));
  EXPECT_TRUE(search->isKindOf(&TTextField::s_class));
  EXPECT_FALSE(search->isPressed());
  EXPECT_EQ(search->isButtonShown(), 0u);
  search->setText("a\nb");
  EXPECT_EQ(str(search->getText()), "a b");
  EXPECT_EQ(search->getMaxLength(), 20);
}

}  // namespace
