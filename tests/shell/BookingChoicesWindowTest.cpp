// The booking choices in the window, driven by real X input against the
// stand-in that scripts/run starts: the booking by date from the reservation
// menu through today's cell, an area, a theater and a film to the show
// times, and back page by page with Escape; the resident-number check typed
// on the handset's digit keys up to the empty reservation list.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "ClientWindowFixture.h"

namespace {

using namespace qevtest::process;

class BookingChoicesWindowTest : public qevtest::ClientWindowFixture {
 protected:
  // The bright pixels of the title (the page's heading on the navy bar).
  int titleSignature(const std::string& dump) const { return whitePixels(dump, 104, 8, 376, 52); }
  // Waits for the title to change from `before` and the page to settle; the
  // new signature.
  int nextTitle(int before) {
    int now = before;
    EXPECT_TRUE(eventually([&] { return (now = titleSignature(shot())) != before && now > 50; }, 30000))
        << said();
    settled();
    return titleSignature(shot());
  }
  // The titles of the pages on the way.
  struct Titles {
    int menu = 0, datePage = 0, areas = 0, theaters = 0, films = 0;
  };
  // The booking by date from the start page: today's cell, the first area,
  // theater and film, up to the show times.
  void toTheShowTimes(Titles& t) {
    std::string screen;
    ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 60000))
        << said();
    const int start = titleSignature(screen);
    click(60, 752);  // the reservation menu
    t.menu = nextTitle(start);
    click(240, 428);  // by date
    // The date page: its OK button fills the bar in the accent blue.
    ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 40, 720, 440, 784) > 10000; }, 60000))
        << said();
    // Shown: the month's digits stand between the month buttons.
    ASSERT_TRUE(eventually([&] { return darkPixels(screen = shot(), 160, 136, 320, 176) > 300; }, 30000));
    settled();
    t.datePage = titleSignature(screen);
    // Today's cell: the month starts on the weekday of the 1st.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    const int lead = (today.tm_wday - (today.tm_mday - 1) % 7 + 7) % 7;
    const int cell = lead + today.tm_mday - 1;
    const int x = 16 + (cell % 7) * 64 + 32, y = 60 + 180 + (cell / 7) * 56 + 28;
    click(x, y);
    EXPECT_TRUE(eventually([&] { return accentPixels(shot(), x - 24, y - 20, x + 24, y + 20) > 800; }, 30000))
        << "today not selected";
    click(x, y);  // pressed again: the date is confirmed
    t.areas = nextTitle(t.datePage);
    click(200, 102);  // the first area
    t.theaters = nextTitle(t.areas);
    click(200, 102);  // the first theater
    nextTitle(t.theaters);
    // The films of the theater that day, each with its rating icon.
    ASSERT_TRUE(eventually([&] { return colourPixels(screen = shot(), 436, 82, 464, 110) > 200; }, 30000)) << said();
    settled();
    t.films = titleSignature(shot());
    click(200, 102);  // the first film (an adults-only notice closes by itself)
    // The show times: their own title on the navy bar.
    nextTitle(t.films);
  }
  // The stand-in's request log (scripts/run writes its port into the program folder).
  std::string standinLog() const {
    const std::string port = folder_.read("standin.port");
    return runAndRead("python3 -c \"import urllib.request,sys; sys.stdout.write(urllib.request.urlopen("
                      "'http://127.0.0.1:" + port.substr(0, port.find_first_of(" \n")) +
                      "/_standin/log').read().decode())\"");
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
  Titles t;
  ASSERT_NO_FATAL_FAILURE(toTheShowTimes(t));
  const int menu = t.menu, datePage = t.datePage, areas = t.areas, theaters = t.theaters, films = t.films;

  // Escape closes one page after the other, back to the menu.
  key("Escape");
  EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == films; }, 30000));
  for (int expected : {theaters, areas, datePage, menu}) {
    key("Escape");
    EXPECT_TRUE(eventually([&] { return titleSignature(shot()) == expected; }, 30000)) << expected;
  }
  key("End");
  EXPECT_EQ(waitExit(run_, 30000), std::optional<int>(0)) << said();
  run_ = -1;
}

TEST_F(BookingChoicesWindowTest, TheBookingByDateUpToSeatsHeld) {
  setenv("QEV_PHONE_NUMBER", "01012345678", 1);
  ASSERT_TRUE(startClient(true));
  Titles t;
  ASSERT_NO_FATAL_FAILURE(toTheShowTimes(t));
  const int showTimes = titleSignature(shot());
  // The second show of the day (the sold-out one is the last of a screen).
  click(240, 124 + 84 + 42);
  // The resident-number check: the keypad rises; the number on the digit
  // keys, then confirm: the prices come and the ticket counts open.
  ASSERT_TRUE(eventually([&] { return accentPixels(shot(), 330, 670, 460, 735) > 3000; }, 30000)) << said();
  settled();
  for (const char* k : {"9", "0", "0", "1", "0", "1", "1", "2", "3", "4", "5", "6", "8"}) key(k);
  click(240, 324);
  const int counts = nextTitle(showTimes);
  // The wheels start at one adult and one youth; a slow drag of 70 pixels to
  // the left on the adult wheel makes two adults. Confirm loads the seat map.
  settled();
  std::string drag = dpy_ + "xdotool mousemove " + std::to_string(originX_ + 318) + " " +
                     std::to_string(originY_ + 180) + " mousedown 1";
  for (int i = 1; i <= 7; ++i)
    drag += " sleep 0.04 mousemove " + std::to_string(originX_ + 318 - 10 * i) + " " + std::to_string(originY_ + 180);
  runAndRead(drag + " sleep 0.1 mouseup 1");
  settled();
  click(240, 752);
  // The seat page: its white panel over the top of the screen.
  const int seatPage = nextTitle(counts);
  // A short stroke on the hall opens the zoom view; clicks on cells below
  // its header choose the first three free ones (the rest are refused).
  std::string screen;
  ASSERT_TRUE(eventually([&] { return pixelsBy(screen = shot(), 96, 132, 384, 180, true, 3 * 0xF0) > 500; }, 30000))
      << said();
  click(240, 139);
  settled();
  for (int y : {200, 280, 360, 440, 520})
    for (int x : {60, 140, 220, 300, 380}) click(x, y);
  click(360, 752);  // back to the overview, the seats kept
  settled();
  click(240, 752);  // confirm: the seats are held and the summary opens
  nextTitle(seatPage);
  const std::string log = standinLog();
  EXPECT_NE(log.find("ReserveSeatsYUX"), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(log.find("\"reserve_id\""), std::string::npos);
  // Three seats: two commas in the held seats.
  const size_t seats = log.find("\"Seats\": \"");
  ASSERT_NE(seats, std::string::npos);
  const std::string held = log.substr(seats + 10, log.find('"', seats + 10) - seats - 10);
  EXPECT_EQ(std::count(held.begin(), held.end(), ','), 2) << held;
  key("End");
  EXPECT_EQ(waitExit(run_, 30000), std::optional<int>(0)) << said();
  run_ = -1;
  unsetenv("QEV_PHONE_NUMBER");
}

TEST_F(BookingChoicesWindowTest, TheResidentNumberIsTypedOnTheDigitKeysUpToTheEmptyList) {
  ASSERT_TRUE(startClient(true));
  std::string screen;
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 60000)) << said();
  const int start = titleSignature(screen);
  click(60, 752);
  nextTitle(start);
  click(240, 572);  // my reservations
  // The keypad rises: its done key in the accent blue at the bottom right.
  ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 330, 670, 460, 735) > 3000; }, 30000)) << said();
  settled();
  screen = shot();
  const int emptyFields = darkPixels(screen, 32, 188, 448, 252);
  for (const char* k : {"9", "0", "0", "1", "0", "1", "1", "2", "3", "4", "5", "6", "8"}) key(k);
  // Six digits in the first field, seven stars in the second.
  EXPECT_TRUE(eventually([&] { return darkPixels(shot(), 32, 188, 448, 252) > emptyFields + 400; }, 30000));
  click(240, 324);  // confirm
  // The notice of an empty list: the light box over the dimmed page.
  EXPECT_TRUE(eventually([&] { return whitePixels(shot(), 60, 300, 420, 420) > 30000; }, 30000)) << said();
  key("End");
  EXPECT_EQ(waitExit(run_, 30000), std::optional<int>(0)) << said();
  run_ = -1;
}

}  // namespace
