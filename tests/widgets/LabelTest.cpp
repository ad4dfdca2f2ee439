// The label: the marquee on the headless clock (start rules, ticks, the
// wrap and its event 32, stop rules by mode), text changes, fixed and
// unfixed line heights, and self-sizing with its event 8.
#include <gtest/gtest.h>

#include "base/TObjTString.h"
#include "base/ZimCodes.h"
#include "widgets/TLabel.h"
#include "widgets/TTextLayout.h"
#include "widgets/WidgetFixture.h"

namespace {

using widgettest::PlainLook;

class LabelTest : public widgettest::WidgetFixture {
 protected:
  // A label of width 50 with a text about three times as wide.
  TLabel* wideLabel(PlainLook** look = nullptr, int width = 50) {
    auto* label = place(new TLabel(), TRectangle(0, 0, width, 20), look);
    label->setText(TString("abcdefghijklmnopqrstuvwx"));
    return label;
  }
};

TEST_F(LabelTest, MarqueeWaitsScrollsAndWrapsOncePerPass) {
  PlainLook* look = nullptr;
  TLabel* label = wideLabel(&look);
  const int lineWidth = label->getLineWidth(0);
  ASSERT_GT(lineWidth, 100);

  // In touch mode focus alone does not start it; the pressed look does.
  label->setFocusable(true);
  label->setFocus(true);
  EXPECT_EQ(label->getMarqueeState(), TLabel::MARQUEE_IDLE);
  label->setFocusVisible(true, false);
  EXPECT_EQ(label->getMarqueeState(), TLabel::MARQUEE_WAITING);
  run(799);
  EXPECT_EQ(label->getMarqueeState(), TLabel::MARQUEE_WAITING);
  run(1);
  EXPECT_EQ(label->getMarqueeState(), TLabel::MARQUEE_SCROLLING);
  EXPECT_EQ(label->getMarqueeOffset(), 0);
  run(50);
  EXPECT_EQ(label->getMarqueeOffset(), 10);

  int ticks = 0;
  while (label->getMarqueeOffset() > 0 && ticks < 1000) {
    run(50);
    ++ticks;
  }
  EXPECT_EQ(label->getMarqueeOffset(), -50);  // enters again at the right edge
  EXPECT_EQ(handler->count(TLabel::kEventMarqueeWrapped), 1);
  EXPECT_EQ(ticks, (lineWidth - 10) / 10 + 1);
  run(50);
  EXPECT_EQ(label->getMarqueeOffset(), -40);
  EXPECT_EQ(handler->count(TLabel::kEventMarqueeWrapped), 1);
}

// The marquee wraps only once the offset is past the width of the line: an
// offset of exactly that width still shows the text's last pixel column.
TEST_F(LabelTest, MarqueeWrapsOnlyPastTheLineWidth) {
  PlainLook* look = nullptr;
  TLabel* label = wideLabel(&look);
  const int lineWidth = label->getLineWidth(0);
  look->ints[10008] = lineWidth;  // one step reaches the line width exactly
  label->setMarqueeStartDelay(10);
  label->setMarqueeMode(TLabel::MARQUEE_ALWAYS);
  run(10);
  ASSERT_EQ(label->getMarqueeState(), TLabel::MARQUEE_SCROLLING);
  run(50);
  EXPECT_EQ(label->getMarqueeOffset(), lineWidth);
  EXPECT_EQ(handler->count(TLabel::kEventMarqueeWrapped), 0);
  run(50);
  EXPECT_EQ(label->getMarqueeOffset(), -50);
  EXPECT_EQ(handler->count(TLabel::kEventMarqueeWrapped), 1);
}

TEST_F(LabelTest, EntersFromRightStartsOneLabelWidthToTheRight) {
  TLabel* label = wideLabel();
  label->setMarqueeEntersFromRight(true);
  label->setMarqueeStartDelay(100);
  label->setMarqueeMode(TLabel::MARQUEE_ALWAYS);
  run(100);
  EXPECT_EQ(label->getMarqueeState(), TLabel::MARQUEE_SCROLLING);
  EXPECT_EQ(label->getMarqueeOffset(), -50);
}

TEST_F(LabelTest, StartNeedsATextWiderThanTheLayoutAndAWidth) {
  TLabel* probe = wideLabel();
  const int lineWidth = probe->getLineWidth(0);
  struct Case {
    int width;
    bool starts;
  } cases[] = {{lineWidth, false}, {lineWidth - 1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TLabel* label = wideLabel(nullptr, c.width);
    label->setMarqueeMode(TLabel::MARQUEE_ALWAYS);
    EXPECT_EQ(label->getMarqueeState() != TLabel::MARQUEE_IDLE, c.starts);
  }
}

TEST_F(LabelTest, LosingThePressedLookStopsEveryModeButAlways) {
  struct Case {
    int mode;
    int storedMode;
    bool keeps;
  } cases[] = {{2, 2, false}, {0, 2, false}, {1, 2, false}, {3, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TLabel* label = wideLabel();
    label->setMarqueeStartDelay(10);
    label->setMarqueeMode(c.mode);
    EXPECT_EQ(label->getMarqueeMode(), c.storedMode);
    EXPECT_EQ(label->isMarqueeEnteringFromRight(), c.mode == 1);
    label->setFocusVisible(true, false);
    run(10);
    run(50);
    ASSERT_EQ(label->getMarqueeState(), TLabel::MARQUEE_SCROLLING);
    label->setFocusVisible(false, false);
    EXPECT_EQ(label->getMarqueeState() == TLabel::MARQUEE_SCROLLING, c.keeps);
    if (!c.keeps) {
      EXPECT_EQ(label->getMarqueeOffset(), 0);
    }
  }
  // Another mode value is kept as it is and never scrolls.
  TLabel* label = wideLabel();
  label->setMarqueeMode(7);
  label->setFocusVisible(true, false);
  EXPECT_EQ(label->getMarqueeMode(), 7);
  EXPECT_EQ(label->getMarqueeState(), TLabel::MARQUEE_IDLE);
}

TEST_F(LabelTest, WithoutAStepFromTheLookTheMarqueeEndsInsteadOfTicking) {
  PlainLook* look = nullptr;
  TLabel* label = wideLabel(&look);
  look->ints.clear();
  label->setMarqueeStartDelay(10);
  label->setMarqueeMode(TLabel::MARQUEE_ALWAYS);
  run(10);
  ASSERT_EQ(label->getMarqueeState(), TLabel::MARQUEE_SCROLLING);
  run(50);
  EXPECT_EQ(label->getMarqueeState(), TLabel::MARQUEE_IDLE);
  EXPECT_EQ(label->getMarqueeOffset(), 0);
}

TEST_F(LabelTest, SameTextChangesNothingAnotherMarksBothLayouts) {
  TLabel* label = place(new TLabel(TString("abc")), TRectangle(0, 0, 100, 20));
  label->setOptionFlag(true);
  EXPECT_STREQ(label->getText().c_str(), "abc");
  EXPECT_EQ(label->getLineWidth(0), label->getTextLayout()->getTextWidth());
  EXPECT_GT(label->getLineWidth(0), 0);  // the constructor's text is laid out
  label->setUiLayoutDirty(false);
  label->setLayoutDirty(false, true);
  label->setText(TString("abc"));
  EXPECT_FALSE(label->isUiLayoutDirty());
  EXPECT_FALSE(label->isLayoutDirty());
  label->setText(TString("abcd"));
  EXPECT_TRUE(label->isUiLayoutDirty());
  EXPECT_TRUE(label->isLayoutDirty());
}

TEST_F(LabelTest, FixedLineHeightWinsOverLaterUnfixedOnes) {
  TLabel* label = place(new TLabel(TString("abc")), TRectangle(0, 0, 100, 20));
  label->setMultiLine(true);
  label->setLineHeight(10, true);
  label->setLineHeight(14, false);
  EXPECT_EQ(label->getTextLayout()->getLineHeightValue(), 10);
  label->setLineSpacing(3, false);
  label->setLineSpacing(5, false);
  EXPECT_EQ(label->getLineSpacing(), 5);
}

TEST_F(LabelTest, SelfSizingFitsTheTextBetweenTheBoundsAndSendsEvent8) {
  // Minimum and maximum equal to the laid-out size: nothing changes.
  TLabel* fixed = place(new TLabel(TString("some text")), TRectangle(0, 0, 30, 20));
  fixed->setOptionFlag(true);
  EXPECT_FALSE(fixed->doLayout());
  EXPECT_EQ(handler->count(ZIM_EVENT_RESIZED), 0);

  TLabel* label = place(new TLabel(TString("some text")), TRectangle(5, 6, 30, 20));
  label->setOptionFlag(true);
  label->setMinimumBounds(TRectangle(0, 0, 10, 10));
  label->setMaximumBounds(TRectangle(0, 0, 300, 100));
  label->put(TString("scrollPane.outlineMargin"), new TObjTString(TString("applied")));
  EXPECT_TRUE(label->doLayout());
  TRectangle b;
  label->getBounds(b);
  EXPECT_EQ(b, TRectangle(5, 6, label->getLineWidth(0), label->getTextLayout()->getTextHeight()));
  EXPECT_EQ(handler->count(ZIM_EVENT_RESIZED), 1);
  auto* margin = static_cast<TObjTString*>(label->get(TString("scrollPane.outlineMargin")));
  ASSERT_NE(margin, nullptr);
  EXPECT_STREQ(margin->getString().c_str(), "applied");
  // Clamped by the maximum width.
  label->setMaximumBounds(TRectangle(0, 0, 20, 100));
  label->setText(TString("a much longer text than before"));
  EXPECT_TRUE(label->doLayout());
  label->getBounds(b);
  EXPECT_EQ(b.getWidth(), 20);
  // Without the auto-size option nothing happens.
  label->setOptionFlag(false);
  label->setText(TString("x"));
  EXPECT_FALSE(label->doLayout());
}

}  // namespace
