// The time-picker and calendar looks with the real skin, by tables: which
// strip frame each time-picker cell draws for a time (AM/PM and the four
// digits), the calendar's month grid (leading and trailing days of the
// neighbour months, the selected day) and the day under a tapped point,
// where a tap right of the seventh column or below the sixth row selects
// nothing; upright and turned, the dialogs with a box from the skin placed
// on the screen, and reference screenshots of both pickers.
#include <gtest/gtest.h>

#include <vector>

#include "SkinFixture.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TImage.h"
#include "ui/TResourceReader.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "uiset/YuxsUiCalendar.h"
#include "uiset/YuxsUiTimePicker.h"
#include "widgets/LookProperties.h"
#include "widgets/TButton.h"
#include "widgets/TCalendar.h"
#include "widgets/TStandardDialog.h"
#include "widgets/TTimePicker.h"

namespace {

// Notes the frames cut from strips.
class FrameLog : public CZimGraphics {
 public:
  struct Cut {
    TImage* image;
    TRectangle source;
  };
  void drawImageRect(const CZimPoint& at, TImage* image, const TRectangle& source, int flags, bool scaled) override {
    (void)at, (void)flags, (void)scaled;
    cuts.push_back({image, source});
  }
  std::vector<int> framesOf(TImage* strip, int frames) const {
    std::vector<int> out;
    for (const Cut& c : cuts)
      if (c.image == strip) out.push_back(c.source.getX() / (strip->getWidth() / frames));
    return out;
  }
  std::vector<Cut> cuts;
};

class PickerLooksTest : public skintest::SkinFixture {};

TEST_F(PickerLooksTest, TimePickerDrawsTheFramesOfTheTime) {
  struct Case {
    int hour, minute;
    int amPm;
    std::vector<int> digits;
  };
  const Case cases[] = {
      {12, 5, 1, {1, 2, 0, 5}},
      {0, 0, 0, {1, 2, 0, 0}},
      {9, 30, 0, {0, 9, 3, 0}},
      {23, 59, 1, {1, 1, 5, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour * 100 + c.minute);
    TRef hold(new TTimePicker());
    auto* picker = hold.as<TTimePicker>();
    ASSERT_TRUE(picker->setTime(c.hour, c.minute));
    auto* look = dynamic_cast<YuxsUiTimePicker*>(picker->getUi());
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->layout(picker), 1);
    FrameLog g;
    look->paint(picker, &g);
    auto* digits = static_cast<TImage*>(look->getProperty(lookprop::kTimePickerDigits));
    auto* amPm = static_cast<TImage*>(look->getProperty(lookprop::kTimePickerAmPm));
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(amPm, nullptr);
    EXPECT_EQ(g.framesOf(amPm, 2), std::vector<int>{c.amPm});
    EXPECT_EQ(g.framesOf(digits, 10), c.digits);
  }
}

TEST_F(PickerLooksTest, TimePickerHitsTheHighlightArrowsCellsAndButtons) {
  TRef hold(new TTimePicker());
  auto* picker = hold.as<TTimePicker>();
  auto* look = dynamic_cast<YuxsUiTimePicker*>(picker->getUi());
  ASSERT_NE(look, nullptr);
  ASSERT_EQ(look->layout(picker), 1);
  const int x0 = look->getRowX(), y0 = look->getRowY();
  // Skin: cells of 72, a 24-pixel separator, a 64 x 72 highlight, arrows 24 high 8 away.
  EXPECT_EQ(look->highlightX(0), x0 + 4);
  EXPECT_EQ(look->highlightX(2), x0 + 2 * 72 + 4) << "the hour's ones, before the separator";
  EXPECT_EQ(look->highlightX(3), x0 + 3 * 72 + 24 + 4);
  struct Case {
    int x, y, part;
  };
  const Case cases[] = {
      {x0 + 10, y0 + 10, 3},             // the highlight on the selected AM/PM cell
      {x0 + 10, y0 - 10, 1},             // its up arrow
      {x0 + 10, y0 + 72 + 10, 2},        // its down arrow
      {x0 + 72 + 10, y0 + 10, 5},        // hour tens
      {x0 + 3 * 72 + 24 + 10, y0 + 10, 7},  // minute tens, past the separator
      {x0 + 3 * 72 + 10, y0 + 10, 0},    // the separator
      {2, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(look->contains(picker, CZimPoint(c.x, c.y)), c.part) << c.x << "," << c.y;
  TRectangle ok;
  picker->getOkButton()->getBounds(ok);
  EXPECT_EQ(look->contains(picker, CZimPoint(ok.getX() + 5, ok.getY() + 5)), 9);
  TRectangle cancel;
  picker->getCancelButton()->getBounds(cancel);
  EXPECT_EQ(look->contains(picker, CZimPoint(cancel.getX() + 5, cancel.getY() + 5)), 10);
}

TEST(CalendarMonthGrid, LeadingAndTrailingDaysAndTheSelectedDay) {
  using Cell = YuxsUiCalendar::Cell;
  struct Case {
    int year, month, selected;
    int leading;       // previous-month days in row 0
    int firstLeading;  // the first of them
    int days;
  };
  const Case cases[] = {
      {2010, 3, 15, 1, 28, 31},  // March 2010 starts on a Monday
      {2010, 8, 1, 0, 0, 31},    // August 2010 starts on a Sunday
      {2011, 1, 31, 6, 26, 31},  // January: the last days of December
      {2012, 2, 29, 3, 29, 29},  // a leap February
      {2010, 12, 31, 3, 28, 31},  // December, the last month: November's last days lead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year * 100 + c.month);
    const YuxsUiCalendar::Grid g = YuxsUiCalendar::monthGrid(c.year, c.month, c.selected);
    for (int i = 0; i < c.leading; ++i) {
      EXPECT_EQ(g[i].kind, Cell::PREVIOUS);
      EXPECT_EQ(g[i].day, c.firstLeading + i);
    }
    for (int d = 1; d <= c.days; ++d) {
      EXPECT_EQ(g[c.leading + d - 1].day, d);
      EXPECT_EQ(g[c.leading + d - 1].kind, d == c.selected ? Cell::SELECTED : Cell::SHOWN);
    }
    for (int i = c.leading + c.days, d = 1; i < 42; ++i, ++d) {
      EXPECT_EQ(g[i].kind, Cell::NEXT);
      EXPECT_EQ(g[i].day, d);
    }
  }
}

// A strip of 3 x 2 frames of 2 x 2 pixels, frame i filled with the value i + 1.
TEST(CalendarGlyphs, TheStripsLastFrameDrawsAndOnePastItNothing) {
  TRef strip(TImage::createImage(6, 4));
  uint16_t* px = strip.as<TImage>()->getPixels();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) px[y * 6 + x] = static_cast<uint16_t>((y / 2) * 3 + x / 2 + 1);
  struct Case {
    int frameWidth, frameHeight, index;
    uint16_t shown;  // 0: nothing drawn
  } cases[] = {
      {2, 2, 0, 1}, {2, 2, 2, 3}, {2, 2, 3, 4},
      {2, 2, 5, 6},   // the last frame
      {2, 2, 6, 0},   // one past it
      {2, 2, -1, 0},
      {0, 2, 0, 0},   // no frame size
      {2, 0, 0, 0},
      {7, 2, 0, 0},   // a frame wider than the strip: no frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight << " #" << c.index);
    TRef canvas(CZimGraphics::getGraphics(2, 2));
    auto* g = canvas.as<CZimGraphics>();
    g->setClip(TRectangle(0, 0, 2, 2));
    g->setColor(TColor(0));
    g->fillRect(TRectangle(0, 0, 2, 2));
    EXPECT_EQ(YuxsUiCalendar::drawGlyph(g, CZimPoint(0, 0), strip.as<TImage>(), c.frameWidth, c.frameHeight, c.index),
              c.shown != 0);
    EXPECT_EQ(g->lockBuffer()[0], c.shown);
    EXPECT_EQ(g->lockBuffer()[3], c.shown);
  }
}

TEST_F(PickerLooksTest, CalendarTurnsATapIntoADayOnlyInsideTheGrid) {
  TRef hold(new TCalendar());
  auto* calendar = hold.as<TCalendar>();
  ASSERT_TRUE(calendar->setDate(2010, 3, 15));
  // The calendar is made in code only: its look is read from the skin's
  // default calendar record.
  auto* reader = static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader());
  ASSERT_NE(reader, nullptr);
  TRef own(new YuxsUiCalendar());
  auto* look = own.as<YuxsUiCalendar>();
  ASSERT_EQ(reader->readUi(0x40004E, false, look), look);
  // Skin cells are 60 x 52; March 2010 starts in column 1.
  struct Case {
    int column, row, day;
  };
  const Case cases[] = {
      {0, 0, -1},  // the previous month's 28th
      {1, 0, 1}, {6, 0, 6}, {0, 1, 7}, {3, 4, 31},
      {4, 4, -1},  // the next month's 1st
      {7, 0, -1},  // right of the seventh column
      {8, 1, -1},
      {0, 6, -1},  // below the sixth row
  };
  for (const Case& c : cases)
    EXPECT_EQ(look->contains(calendar, CZimPoint(c.column * 60 + 5, c.row * 52 + 5)), c.day)
        << c.column << "," << c.row;
  EXPECT_EQ(look->contains(calendar, CZimPoint(-5, 5)), -1);
  // The grid's first pixel column and row belong to it.
  EXPECT_EQ(look->contains(calendar, CZimPoint(0, 52)), 7);
  EXPECT_EQ(look->contains(calendar, CZimPoint(60, 0)), 1);
  EXPECT_EQ(look->contains(calendar, CZimPoint(-1, 52)), -1);
  EXPECT_EQ(look->contains(calendar, CZimPoint(60, -1)), -1);
}

// The OK and Cancel buttons sit gap / 2 either side of the grid's middle;
// Cancel is cut only when it would pass the grid's right edge, and the header
// may take the whole client height but not more.
TEST_F(PickerLooksTest, CalendarButtonsAtTheGridsEdgeAndAHeaderAsHighAsTheClient) {
  const auto bounds = [](TComponent* c) {
    TRectangle r;
    if (c) c->getBounds(r);
    return r;
  };
  TRef hold(new TCalendar());
  auto* calendar = hold.as<TCalendar>();
  auto* reader = static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader());
  TRef own(new YuxsUiCalendar());
  auto* look = own.as<YuxsUiCalendar>();
  ASSERT_EQ(reader->readUi(0x40004E, false, look), look);
  calendar->setUi(look, true);
  ASSERT_EQ(look->layout(calendar), 1);
  const int gw = bounds(calendar->findComponentById(TCalendar::ID_ANSWER_BUTTONS)).getWidth();
  const int client = bounds(calendar->getClientContainer()).getHeight();
  const int gap = 10;
  look->setProperty(lookprop::kCalendarButtonGap, &gap);
  const int cancelX = gw / 2 + gap / 2;
  struct Case {
    int buttonWidth, cancelWidth;
  } cases[] = {
      {gw - cancelX - 1, gw - cancelX - 1},
      {gw - cancelX, gw - cancelX},          // ends exactly at the edge: kept
      {gw - cancelX + 1, gw - gap / 2 - cancelX},  // one past: cut, gap / 2 short of the edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttonWidth);
    look->setProperty(lookprop::kCalendarButtonWidth, &c.buttonWidth);
    ASSERT_EQ(look->layout(calendar), 1);
    const TRectangle cancel = bounds(calendar->findComponentById(TCalendar::ID_CANCEL));
    EXPECT_EQ(cancel.getX(), cancelX);
    EXPECT_EQ(cancel.getWidth(), c.cancelWidth);
  }
  struct Header {
    int height, answer;
  } headers[] = {{client, 1}, {client + 1, 0}};  // the header keeps its last bounds when refused
  for (const Header& h : headers) {
    SCOPED_TRACE(h.height);
    look->setProperty(lookprop::kCalendarHeaderHeight, &h.height);
    EXPECT_EQ(look->layout(calendar), h.answer);
    EXPECT_EQ(bounds(calendar->findComponentById(TCalendar::ID_YEAR_MONTH_BUTTONS)).getHeight(), client);
  }
}

}  // namespace

// ---- reference screenshots, upright and turned ----
#include "ui/TWindowStack.h"
#include "widgets/TFrame.h"

namespace {

// The pickers over a frame, placed by their looks on the upright and on the
// turned screen.
using PickerOnBothScreensTest = skintest::InBothOrientations<skintest::SkinFixture>;
QEV_BOTH_SCREENS(PickerOnBothScreensTest);

TEST_P(PickerOnBothScreensTest, TimePicker) {
  TWindowStack stack;
  TRef frameHold(new TFrame());
  stack.pushWindow(frameHold.as<TFrame>(), nullptr);
  TRef hold(new TTimePicker());
  auto* picker = hold.as<TTimePicker>();
  ASSERT_TRUE(picker->setTime(21, 47));
  picker->show(&stack, false);
  EXPECT_TRUE(skintest::screenMatches(stack, picture("uiset_time_picker", "uiset_time_picker_800x480")));
  stack.removeAllWindows();
}

TEST_P(PickerOnBothScreensTest, Calendar) {
  TWindowStack stack;
  TRef frameHold(new TFrame());
  stack.pushWindow(frameHold.as<TFrame>(), nullptr);
  TRef hold(new TCalendar());
  auto* calendar = hold.as<TCalendar>();
  ASSERT_TRUE(calendar->setDate(2010, 3, 27));
  auto* reader = static_cast<TResourceReader*>(TUiSetRegistry::findByName(TString("yuxs"))->getResourceReader());
  TRef own(new YuxsUiCalendar());
  ASSERT_EQ(reader->readUi(0x40004E, false, own.as<YuxsUiCalendar>()), own.get());
  calendar->setUi(own.as<YuxsUiCalendar>(), true);
  calendar->show(&stack, false);
  EXPECT_TRUE(skintest::screenMatches(stack, picture("uiset_calendar", "uiset_calendar_800x480")));
  stack.removeAllWindows();
}

}  // namespace

namespace {

TRectangle boundsOf(TComponent* c) {
  TRectangle r;
  if (c) c->getBounds(r);
  return r;
}

// Each dialog the skin gives a box lies on the screen, upright and turned:
// the boxes are laid out for the upright screen, so on the turned one they
// are centred below its title bar and the calendar's, taller than the room
// there, is capped at it with its six rows made lower so that they stay
// above the buttons.
TEST_P(PickerOnBothScreensTest, BoxedDialogsLieOnTheScreen) {
  TWindowStack stack;
  TRectangle screen;
  stack.getScreenRect(screen);
  const bool turned = landscape_;
  auto laidOut = [&](TWindow* w) {
    stack.pushWindow(w, nullptr);
    EXPECT_EQ(w->getUi()->layout(w), 1);
    const TRectangle B = boundsOf(w);
    EXPECT_TRUE(B.getX() >= 0 && B.getY() >= 0 && B.getRight() <= screen.getWidth() &&
                B.getBottom() <= screen.getHeight())
        << "on screen";
    return B;
  };

  TRef symbols(new TStandardDialog(TString("S"), 2));
  // Moved onto the turned screen, the boxes lie below its 60-pixel title bar.
  EXPECT_EQ(laidOut(symbols.as<TWindow>()), turned ? TRectangle(184, 60, 432, 420) : TRectangle(24, 190, 432, 420));

  TRef time(new TTimePicker());
  auto* picker = time.as<TTimePicker>();
  const TRectangle T = laidOut(picker);
  EXPECT_EQ(T, turned ? TRectangle(184, 60, 432, 420) : TRectangle(24, 190, 432, 420));
  EXPECT_LE(boundsOf(picker->getOkButton()).getBottom(), T.getHeight());

  TRef day(new TCalendar());
  auto* calendar = day.as<TCalendar>();
  ASSERT_TRUE(calendar->setDate(2010, 3, 15));
  const TRectangle C = laidOut(calendar);
  EXPECT_EQ(C, turned ? TRectangle(184, 60, 432, 420) : TRectangle(24, 130, 432, 540));
  auto* look = dynamic_cast<YuxsUiCalendar*>(calendar->getUi());
  ASSERT_NE(look, nullptr);
  const int rowHeight = turned ? 36 : 52;
  EXPECT_EQ(look->getRowHeight(), rowHeight);
  TComponent* grid = calendar->findComponentById(TCalendar::ID_ANSWER_BUTTONS);
  const TRectangle G = boundsOf(grid);
  const TRectangle ok = boundsOf(calendar->findComponentById(TCalendar::ID_OK));
  EXPECT_LE(6 * rowHeight, ok.getY()) << "the rows end above the buttons";
  EXPECT_LE(ok.getBottom(), G.getHeight());
  EXPECT_LE(G.getBottom(), boundsOf(calendar->getClientContainer()).getHeight());
  // A tap follows the rows drawn: the fourth cell of the fifth row is the
  // 31st on both screens (March 2010 starts on a Monday), and 48 pixels down
  // is still the first row upright, the second turned.
  EXPECT_EQ(look->contains(calendar, CZimPoint(3 * 60 + 5, 4 * rowHeight + 2)), 31);
  EXPECT_EQ(look->contains(calendar, CZimPoint(3 * 60 + 5, 46 + 2)), turned ? 10 : 3);
  EXPECT_EQ(look->contains(calendar, CZimPoint(5, 6 * rowHeight + 2)), -1) << "below the sixth row";
  stack.removeAllWindows();
}

}  // namespace
