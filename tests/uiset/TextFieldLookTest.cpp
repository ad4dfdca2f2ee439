// The text field, text area and search field looks with the real skin: a
// long line scrolled to keep the caret in view with arrows on the hidden
// sides, the byte position under a point, the caret line of a text area and
// its scrolling, and the search field's icons, insets and hit answers.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "base/TFont.h"
#include "base/TObjTString.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "host/CodePage.h"
#include "ids/yuxs30.h"
#include "ui/TResourceReader.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/YuxsUiScrollBar.h"
#include "uiset/YuxsUiSearchField.h"
#include "uiset/YuxsUiTextArea.h"
#include "uiset/YuxsUiTextField.h"
#include "widgets/LookProperties.h"
#include "widgets/TScrollBar.h"
#include "widgets/TSearchField.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextField.h"
#include "widgets/TTextLayout.h"

namespace {

TString cp(const char* utf8) { return TString(host::utf8ToCp949(utf8).c_str()); }

using TextFieldLookTest = skintest::SkinWindowFixture;

TEST_F(TextFieldLookTest, ALongLineKeepsTheCaretInViewWithArrowsOnHiddenSides) {
  auto* field = place(new TTextField(), TRectangle(0, 0, 200, 48));
  field->setText(TString("abcdefghijklmnopqrstuvwxyz0123456789abcdefghij"));
  field->setSideImageShown(true);
  auto* look = dynamic_cast<YuxsUiTextField*>(field->getUi());
  ASSERT_NE(look, nullptr);
  TTextLayout* text = field->getTextLayout();
  const int n = field->getText().length();
  const int arrow = 12;  // the skin's arrow images
  struct Case {
    int caret;
    uint32_t sides;
  } cases[] = {{n, 1}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    field->setCaretPosition(c.caret);
    look->layout(field);
    EXPECT_EQ(field->getSideImages(), c.sides);
    const TRectangle L = text->getBounds();
    const int left = c.sides == 1 ? arrow : 0;
    EXPECT_EQ(L.getX(), 14 + left);
    // The caret lies inside the narrowed text rectangle.
    const TRectangle k = text->getCaretRect(c.caret);
    const int x = k.getX() + text->getOffsetX();
    EXPECT_GE(x, 0);
    EXPECT_LE(x, L.getWidth());
    if (c.sides == 1) {
      EXPECT_EQ(text->getOffsetX() + text->getLineWidth(0), L.getWidth()) << "the end shows";
    }
    if (c.sides == 2) {
      EXPECT_EQ(text->getOffsetX(), 0);
    }
  }
  // A short text: no scrolling, no arrows.
  field->setText(TString("abc"));
  field->setCaretPosition(3);
  look->layout(field);
  EXPECT_EQ(field->getSideImages(), 0u);
  EXPECT_EQ(text->getOffsetX(), 0);
  paint();
  // A line exactly as wide as the text box fits: no arrows; one pixel
  // narrower and it scrolls.
  const int margin = 200 - text->getBounds().getWidth();
  const int lw = text->getLineWidth(0);
  field->setBounds(TRectangle(0, 0, lw + margin, 48));
  look->layout(field);
  ASSERT_EQ(text->getBounds().getWidth(), lw);
  EXPECT_EQ(field->getSideImages(), 0u);
  field->setBounds(TRectangle(0, 0, lw + margin - 1, 48));
  look->layout(field);
  EXPECT_NE(field->getSideImages(), 0u);
}

TEST_F(TextFieldLookTest, ContainsAnswersTheBytePositionUnderX) {
  auto* field = place(new TTextField(), TRectangle(0, 0, 300, 48));
  auto* look = dynamic_cast<YuxsUiTextField*>(field->getUi());
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->contains(field, CZimPoint(100, 20)), 0) << "empty text";
  const TString text = cp("가나다abc");  // 6 + 3 bytes
  field->setText(text);
  TFont* font = look->getFont();
  ASSERT_NE(font, nullptr);
  const int n = text.length();
  const int twoChars = font->getStringWidth(text.c_str(), 4);
  struct Case {
    int x, position;
  } cases[] = {{0, 0}, {14, 0}, {14 + twoChars, 4}, {14 + twoChars + 1, 6}, {286, n}, {299, n}, {290, n}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(look->contains(field, CZimPoint(c.x, 20)), c.position);
  }
}

TEST_F(TextFieldLookTest, TextAreaCaretLinesAndScrolling) {
  auto* area = place(new TTextArea(), TRectangle(0, 0, 300, 120));
  area->setScrollBarEnabled(true);
  area->setText(TString("one\ntwo\nthree\nfour\nfive\nsix\nseven"));
  auto* look = dynamic_cast<YuxsUiTextArea*>(area->getUi());
  ASSERT_NE(look, nullptr);
  area->setEditing(true);
  paint();
  TTextLayout* text = area->getTextLayout();
  ASSERT_GE(text->getLineCount(), 7);
  // Seven lines of 30 + 4 are taller than the 100-pixel text box: the bar
  // shows with the area's own scroll-bar look.
  EXPECT_TRUE(area->isScrollBarVisible());
  ASSERT_NE(area->getScrollBar(), nullptr);
  EXPECT_EQ(area->getScrollBar()->getUi(), static_cast<TComponentUi*>(look->getScrollBarLook()));
  const int top = text->getBounds().getY();
  struct Case {
    int position, line;
  } cases[] = {{0, 0}, {5, 1}, {9, 2}, {15, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    area->setCaretPosition(c.position);
    const TRectangle k = look->caretRect(area);
    EXPECT_EQ(k.getWidth(), 1) << "a bar while editing";
    EXPECT_EQ(k.getY(), top + text->getLineTop(c.line) - area->getScrollPosition());
    EXPECT_EQ(k.getHeight(), text->getLineHeight(c.line));
  }
  // After a line break the caret stands at the start of the next line.
  area->setCaretPosition(3);
  const TRectangle before = look->caretRect(area);
  area->put(TString("textarea.newline"), new TObjTString(TString("add")));
  const TRectangle after = look->caretRect(area);
  EXPECT_EQ(after.getX(), text->getBounds().getX());
  EXPECT_EQ(after.getY(), before.getY() + 4 + before.getHeight());
  area->remove(TString("textarea.newline"));
  // Moving to the last line scrolls the text; the caret follows the offset.
  area->setCaretPosition(area->getText().length());
  area->moveCaret(0);
  look->layout(area);
  const int scroll = area->getScrollPosition();
  const TRectangle last = look->caretRect(area);
  EXPECT_EQ(last.getY(), top + text->getLineTop(text->lineOfPosition(area->getCaretPosition())) - scroll);
}

// Text exactly as tall as the text box needs no scroll bar; one pixel less
// of box and it shows.
TEST_F(TextFieldLookTest, TextExactlyFillingTheAreaNeedsNoScrollBar) {
  auto* area = place(new TTextArea(), TRectangle(0, 0, 300, 60));
  area->setScrollBarEnabled(true);
  area->setText(TString("one\ntwo\nthree"));
  paint();
  ASSERT_TRUE(area->isScrollBarVisible());
  TTextLayout* text = area->getTextLayout();
  const int margin = 60 - text->getBounds().getHeight();
  const int exact = text->getTextHeight() + margin;
  area->setBounds(TRectangle(0, 0, 300, exact));
  paint();
  ASSERT_EQ(text->getBounds().getHeight(), text->getTextHeight());
  EXPECT_FALSE(area->isScrollBarVisible());
  area->setBounds(TRectangle(0, 0, 300, exact - 1));
  paint();
  EXPECT_TRUE(area->isScrollBarVisible());
}

// Below the last line of a short text: the last line's bottom row still
// finds a position in it, one pixel lower is the end of the text.
TEST_F(TextFieldLookTest, TextAreaHitsBelowTheLastLine) {
  auto* area = place(new TTextArea(), TRectangle(0, 0, 300, 400));
  area->setText(TString("one\ntwo\nsix"));
  paint();
  auto* look = dynamic_cast<YuxsUiTextArea*>(area->getUi());
  ASSERT_NE(look, nullptr);
  TTextLayout* text = area->getTextLayout();
  ASSERT_EQ(text->getLineCount(), 3);
  const int step = text->getLineTop(1) - text->getLineTop(0);
  ASSERT_GT(step, 0);
  EXPECT_EQ(look->contains(area, CZimPoint(0, 3 * step)), 8) << "the start of the last line";
  EXPECT_EQ(look->contains(area, CZimPoint(0, 3 * step + 1)), 11) << "the end of the text";
}

TEST_F(TextFieldLookTest, SearchFieldWidensItsOwnInsetOnceAndAnswersItsIcons) {
  auto* field = place(new TSearchField(), TRectangle(0, 0, 400, 56));
  field->setButtonShown(1);
  auto* shared = dynamic_cast<YuxsUiSearchField*>(field->getUi());
  ASSERT_NE(shared, nullptr);
  // A look whose right inset (10) is narrower than the 40-pixel button.
  TRef narrow(shared->getInstance(true));
  TRectangle insets = *static_cast<TRectangle*>(narrow.as<TComponentUi>()->getProperty(lookprop::kTextFieldTextInsets));
  insets.setWidth(10);
  ASSERT_TRUE(narrow.as<TComponentUi>()->setProperty(lookprop::kTextFieldTextInsets, &insets));
  field->setUi(narrow.as<TComponentUi>(), true);
  auto* other = place(new TSearchField(), TRectangle(0, 100, 400, 56));
  other->setButtonShown(1);
  other->setUi(narrow.as<TComponentUi>(), true);
  paint();
  auto* own = dynamic_cast<YuxsUiSearchField*>(field->getUi());
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, narrow.get()) << "the field got a look of its own";
  EXPECT_EQ(own->getInsets().getWidth(), 40 + 10 + 5);
  EXPECT_EQ(narrow.as<YuxsUiSearchField>()->getInsets().getWidth(), 10) << "the shared look keeps its inset";
  EXPECT_EQ(other->getUi()->getProperty(lookprop::kTextFieldTextInsets) == narrow.as<TComponentUi>()->getProperty(lookprop::kTextFieldTextInsets), false);
  paint();
  EXPECT_EQ(field->getUi(), static_cast<TComponentUi*>(own)) << "widened once";
  EXPECT_EQ(own->getInsets().getWidth(), 55);
  // The skin's own insets already hold its icons: the shared look is kept.
  auto* plain = place(new TSearchField(), TRectangle(0, 200, 400, 56));
  plain->setButtonShown(1);
  paint();
  EXPECT_EQ(plain->getUi(), static_cast<TComponentUi*>(shared));
  // A right inset exactly as wide as the 40-pixel button holds it; one
  // pixel less does not.
  int y = 300;
  for (int inset : {40, 39}) {
    SCOPED_TRACE(inset);
    TRef exact(shared->getInstance(true));
    TRectangle in = *static_cast<TRectangle*>(exact.as<TComponentUi>()->getProperty(lookprop::kTextFieldTextInsets));
    in.setWidth(inset);
    ASSERT_TRUE(exact.as<TComponentUi>()->setProperty(lookprop::kTextFieldTextInsets, &in));
    auto* f = place(new TSearchField(), TRectangle(0, y, 400, 56));
    y += 60;
    f->setButtonShown(1);
    f->setUi(exact.as<TComponentUi>(), true);
    paint();
    EXPECT_EQ(f->getUi() == exact.get(), inset == 40);
  }
  // Hit answers: outside -1, the button (40 + 4 at the right) -2, else 0.
  struct Case {
    int x, y, answer;
  } cases[] = {{-1, 20, -1}, {400, 20, -1}, {10, 56, -1}, {399, 20, -2}, {356, 0, -2}, {355, 20, 0}, {10, 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(shared->contains(plain, CZimPoint(c.x, c.y)), c.answer);
  }
  // Without the icons it answers as a text field.
  plain->setButtonShown(0);
  plain->setText(TString("abc"));
  EXPECT_EQ(shared->contains(plain, CZimPoint(399, 20)), 3);
}

}  // namespace
