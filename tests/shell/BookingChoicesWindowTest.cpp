// The booking choices in the window, driven by real X input against the
// stand-in that scripts/run starts: the booking by date from the reservation
// menu through today's cell, an area, a theater and a film to the show
// times, and back page by page with Escape; the resident-number check typed
// on the handset's digit keys up to the empty reservation list.
#include <ctime>

#include "ClientWindowFixture.h"

namespace {

using namespace qevtest::process;

class BookingChoicesWindowTest : public qevtest::ClientWindowFixture {
 protected:
  // The bright pixels of the title (the page's heading on the navy bar).
  int titleSignature(const std::string& dump) const { return whitePixels(dump, 104, 8, 376, 52); }
  // Waits for the screen to stand still (a transition over, the page ready
  // for input): two screenshots a moment apart are the same.
  void settled() {
    std::string last = shot();
    EXPECT_TRUE(eventually(
        [&] {
          usleep(150 * 1000);
          std::string now = shot();
          const bool same = now == last;
          last = std::move(now);
          return same;
        },
        10000));
  }
  // Waits for the title to change from `before` and the page to settle; the
  // new signature.
  int nextTitle(int before) {
    int now = before;
    EXPECT_TRUE(eventually([&] { return (now = titleSignature(shot())) != before && now > 50; }, 15000))
        << said();
    settled();
    return titleSignature(shot());
  }
  // Pixels of strong colour (the rating icons).
  int colourPixels(const std::string& dump, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::optional<uint32_t> p = at(dump, x, y);
        if (!p) continue;
        const int r = (*p >> 16) & 0xFF, g = (*p >> 8) & 0xFF, b = *p & 0xFF;
        if (std::max({r, g, b}) - std::min({r, g, b}) > 0x60) ++n;
      }
    return n;
  }
};

TEST_F(BookingChoicesWindowTest, TheBookingByDateReachesTheShowTimesAndEscapeWalksBack) {
  ASSERT_TRUE(startClient(true));
  std::string screen;
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 20000)) << said();
  const int start = titleSignature(screen);
  click(60, 752);  // the reservation menu
  const int menu = nextTitle(start);
  click(240, 428);  // by date
  // The date page: its OK button fills the bar in the accent blue.
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 40, 720, 440, 784) > 10000; }, 20000))
      << said();
  // Shown: the month's digits stand between the month buttons.
  ASSERT_TRUE(eventually([&] { return darkPixels(screen = shot(), 160, 136, 320, 176) > 300; }, 5000));
  settled();
  const int datePage = titleSignature(screen);
  // Today's cell: the month starts on the weekday of the 1st.
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int lead = (today.tm_wday - (today.tm_mday - 1) % 7 + 7) % 7;
  const int cell = lead + today.tm_mday - 1;
  const int x = 16 + (cell % 7) * 64 + 32, y = 60 + 180 + (cell / 7) * 56 + 28;
  click(x, y);
  EXPECT_TRUE(eventually([&] { return accentPixels(shot(), x - 24, y - 20, x + 24, y + 20) > 800; }, 5000))
      << "today not selected";
  click(x, y);  // pressed again: the date is confirmed
  const int areas = nextTitle(datePage);
  click(200, 102);  // the first area
  const int theaters = nextTitle(areas);
  click(200, 102);  // the first theater
  nextTitle(theaters);
  // The films of the theater that day, each with its rating icon.
  ASSERT_TRUE(eventually([&] { return colourPixels(screen = shot(), 436, 82, 464, 110) > 200; }, 15000)) << said();
  settled();
  const int films = titleSignature(shot());
  click(200, 102);  // the first film (an adults-only notice closes by itself)
  // The show times, a plain white form still.
  ASSERT_TRUE(eventually([&] { return whitePixels(shot(), 0, 0, 480, 60) == 480 * 60; }, 20000)) << said();

  // Escape closes one page after the other, back to the menu.
  key("Escape");
  EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == films; }, 5000));
  for (int expected : {theaters, areas, datePage, menu}) {
    key("Escape");
    EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == expected; }, 5000)) << expected;
  }
  key("End");
  EXPECT_EQ(waitExit(run_, 10000), std::optional<int>(0)) << said();
  run_ = -1;
}

TEST_F(BookingChoicesWindowTest, TheResidentNumberIsTypedOnTheDigitKeysUpToTheEmptyList) {
  ASSERT_TRUE(startClient(true));
  std::string screen;
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 20000)) << said();
  const int start = titleSignature(screen);
  click(60, 752);
  nextTitle(start);
  click(240, 572);  // my reservations
  // The keypad rises: its done key in the accent blue at the bottom right.
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 330, 670, 460, 735) > 3000; }, 10000)) << said();
  settled();
  screen = shot();
  const int emptyFields = darkPixels(screen, 32, 188, 448, 252);
  for (const char* k : {"9", "0", "0", "1", "0", "1", "1", "2", "3", "4", "5", "6", "8"}) key(k);
  // Six digits in the first field, seven stars in the second.
  EXPECT_TRUE(eventually([&] { return darkPixels(shot(), 32, 188, 448, 252) > emptyFields + 400; }, 5000));
  click(240, 324);  // confirm
  // The notice of an empty list: the light box over the dimmed page.
  EXPECT_TRUE(eventually([&] { return whitePixels(shot(), 60, 300, 420, 420) > 30000; }, 15000)) << said();
  key("End");
  EXPECT_EQ(waitExit(run_, 10000), std::optional<int>(0)) << said();
  run_ = -1;
}

}  // namespace
