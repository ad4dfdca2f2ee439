// The caret of the text looks with the real skin. A text field's long line
// walked through with the arrows scrolls only when the caret would leave the
// view, keeps the caret inside it and shows arrows on the hidden sides. The
// text-area caret, by table: wherever the caret stands (the start, the middle of a line, where a wrapped paragraph goes on,
// at and inside a two-byte line break, after it, the end) its x and its line
// agree: x is the width of the line's text before the caret. Moving the caret
// up and down with the arrows scrolls the text so that the caret stays inside
// the text rectangle and keeps its column.
#include <gtest/gtest.h>

#include <string>

#include "SkinFixture.h"
#include "base/TFont.h"
#include "uiset/YuxsUiTextArea.h"
#include "uiset/YuxsUiTextField.h"
#include "widgets/TTextArea.h"
#include "widgets/TTextField.h"
#include "widgets/TTextLayout.h"

namespace {

// A paragraph that wraps, a CR LF break, a short line, an LF break, a last line.
const char kText[] =
    "one two three four five six seven\r\nshort line\nthe last line";

class TextCaretTest : public skintest::SkinWindowFixture {
 protected:
  TTextArea* makeArea(int height) {
    auto* area = place(new TTextArea(), TRectangle(0, 0, 300, height));
    area->setMaxLength(200);
    area->setScrollBarEnabled(true);
    area->setText(TString(kText));
    area->setEditing(true);
    look_ = dynamic_cast<YuxsUiTextArea*>(area->getUi());
    look_->layout(area);
    return area;
  }
  // The x the caret must have at a position of a line: the text rectangle's
  // left, the line's own x and the width of the line's bytes before it.
  int expectedX(TTextArea* area, int line, int bytes) {
    TTextLayout* text = area->getTextLayout();
    const TTextLayout::Line* l = text->getLineRecord(line);
    const TString lineText = text->getLineText(line);
    return text->getBounds().getX() + l->x + look_->getFont()->getStringWidth(lineText.c_str(), bytes);
  }
  YuxsUiTextArea* look_ = nullptr;
};

TEST_F(TextCaretTest, AFieldScrollsOnlyToKeepTheCaretInView) {
  auto* field = place(new TTextField(), TRectangle(0, 0, 200, 48));
  field->setMaxLength(100);
  field->setSideImageShown(true);
  field->setText(TString("abcdefghijklmnopqrstuvwxyz0123456789abcdefghij"));
  field->setEditing(true);
  auto* look = dynamic_cast<YuxsUiTextField*>(field->getUi());
  ASSERT_NE(look, nullptr);
  TTextLayout* text = field->getTextLayout();
  const int n = field->getText().length();
  field->setCaretPosition(0);
  look->layout(field);
  // Right to the end, then back to the start, one character at a time.
  int previous = text->getOffsetX();
  uint32_t previousSides = field->getSideImages();
  for (int step = 0; step < 2 * n; ++step) {
    const bool right = step < n;
    ASSERT_TRUE(field->moveCaret(right ? 1 : 0));
    look->layout(field);
    const int p = field->getCaretPosition();
    SCOPED_TRACE(testing::Message() << (right ? "right to " : "left to ") << p);
    const TRectangle L = text->getBounds();
    const int offset = text->getOffsetX();
    const int x = text->getCaretRect(p).getX() + offset;  // the caret bar within the text rectangle
    EXPECT_GE(x, 0);
    EXPECT_LE(x, L.getWidth()) << "the text clip is one pixel wider for a caret after the end";
    // Arrows exactly where text is hidden.
    const uint32_t sides = (offset < 0 ? 1u : 0u) | (offset + text->getLineWidth(0) > L.getWidth() ? 2u : 0u);
    EXPECT_EQ(field->getSideImages(), sides);
    // A caret still inside the last view does not scroll the text, unless an
    // arrow came or went and narrowed or widened the view.
    const int before = text->getCaretRect(p).getX() + previous;
    if (before >= 0 && before + 1 <= L.getWidth() && sides == previousSides) {
      EXPECT_EQ(offset, previous);
    }
    previous = offset;
    previousSides = sides;
  }
  EXPECT_EQ(field->getCaretPosition(), 0);
  EXPECT_EQ(text->getOffsetX(), 0);
}

TEST_F(TextCaretTest, TheCaretsXFollowsItsLine) {
  TTextArea* area = makeArea(400);  // tall enough: no scrolling
  ASSERT_NE(look_, nullptr);
  TTextLayout* text = area->getTextLayout();
  ASSERT_EQ(text->getLineCount(), 4) << "the paragraph wraps once";
  const TTextLayout::Line* first = text->getLineRecord(0);
  const TTextLayout::Line* wrapped = text->getLineRecord(1);
  ASSERT_EQ(wrapped->start, first->end + 1) << "the second line continues the paragraph";
  const int crlf = wrapped->end + 1;
  ASSERT_EQ(std::string(kText).substr(crlf, 2), "\r\n");
  const int n = area->getText().length();

  struct Case {
    const char* where;
    int position;
    int line, bytes;  // the caret's line and the line's bytes before it
  };
  const Case cases[] = {
      {"start", 0, 0, 0},
      {"middle of the first line", 5, 0, 5},
      {"last character of the first line", first->end, 0, first->end},
      {"where the paragraph wraps", wrapped->start, 1, 0},
      {"middle of the wrapped line", wrapped->start + 4, 1, 4},
      {"at the line break", crlf, 1, crlf - wrapped->start},
      {"inside the CR LF", crlf + 1, 1, crlf - wrapped->start},
      {"after the line break", crlf + 2, 2, 0},
      {"middle of the short line", crlf + 2 + 5, 2, 5},
      {"the last line's start", text->getLineRecord(3)->start, 3, 0},
      {"end", n, 3, n - text->getLineRecord(3)->start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    area->setCaretPosition(c.position);
    look_->layout(area);
    EXPECT_EQ(text->lineOfPosition(c.position), c.line);
    const TRectangle k = look_->caretRect(area);
    EXPECT_EQ(k.getX(), expectedX(area, c.line, c.bytes));
    EXPECT_EQ(k.getY(), text->getBounds().getY() + text->getOffsetY() + text->getLineTop(c.line));
    EXPECT_EQ(k.getWidth(), 1) << "a bar while editing";
  }
}

TEST_F(TextCaretTest, ArrowsScrollAndTheCaretStaysInViewInItsColumn) {
  TTextArea* area = makeArea(100);  // room for two lines of four
  ASSERT_NE(look_, nullptr);
  TTextLayout* text = area->getTextLayout();
  ASSERT_EQ(text->getLineCount(), 4);
  ASSERT_TRUE(area->isScrollBarVisible());
  const int column = 4;  // bytes into each line: every line is longer
  area->setCaretPosition(column);
  look_->layout(area);
  auto inView = [&](const char* step, int line) {
    SCOPED_TRACE(step);
    look_->layout(area);
    const TRectangle L = text->getBounds();
    const TRectangle k = look_->caretRect(area);
    EXPECT_EQ(text->lineOfPosition(area->getCaretPosition()), line);
    EXPECT_GE(k.getY(), L.getY());
    EXPECT_LE(k.getY() + k.getHeight(), L.getY() + L.getHeight());
    const TTextLayout::Line* l = text->getLineRecord(line);
    const int bytes = area->getCaretPosition() - l->start;
    EXPECT_EQ(k.getX(), expectedX(area, line, bytes));
    // The column is kept as well as the lines' letters allow.
    EXPECT_NEAR(k.getX(), expectedX(area, 0, column), 10);
  };
  inView("start", 0);
  EXPECT_TRUE(area->moveCaret(3));
  inView("down", 1);
  EXPECT_TRUE(area->moveCaret(3));
  inView("down twice", 2);
  EXPECT_TRUE(area->moveCaret(3));
  inView("down to the last line", 3);
  EXPECT_GT(area->getScrollPosition(), 0) << "the text scrolled";
  EXPECT_FALSE(area->moveCaret(3)) << "no line below the last";
  EXPECT_TRUE(area->moveCaret(2));
  inView("up", 2);
  EXPECT_TRUE(area->moveCaret(2));
  EXPECT_TRUE(area->moveCaret(2));
  inView("back up to the first line", 0);
  EXPECT_EQ(area->getScrollPosition(), 0);

  // From where the paragraph wraps, down goes to the start of the next line.
  area->setCaretPosition(text->getLineRecord(1)->start);
  look_->layout(area);
  EXPECT_TRUE(area->moveCaret(3));
  look_->layout(area);
  EXPECT_EQ(area->getCaretPosition(), text->getLineRecord(2)->start);
}

}  // namespace
