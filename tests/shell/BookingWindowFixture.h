#pragma once
// The booking paths of the real client in its window (scripts/run under
// Xvfb), driven by real X input: the steps from the start page through the
// choices, the resident-number check, the ticket counts and the seats to the
// summary, and from there the payments by card and on the phone bill. Each
// step is a click or key press at the window, then a wait for what the
// screen shows next (a new title, settled frames, a region equal to the
// page's reference screenshot).
//
// Where a component of a form shows comes from the client's own forms: a
// headless copy of the program in the test process (ClientForms) makes the
// page's form from the same resource files, and the payment tests' helper
// (shownCentre) reads the component's centre off it. Rows that a page adds
// at run time are found from their list and their row height.
#include "ClientWindowFixture.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/booking/ChoiceRows.h"
#include "app/pages/PaymentPagesFixture.h"
#include "app/pages/booking/ShowRows.h"
#include "app/pages/spine/TNumberPad.h"
#include "app/pages/payment/TPageRsvCard.h"
#include "app/pages/payment/TPageRsvCardSort.h"
#include "widgets/TButton.h"
#include "host/PngDump.h"
#include "ids/PageRsv.h"
#include "ids/PageRsvCard.h"
#include "ids/PageRsvCardSort.h"
#include "ids/PageRsvCurDateTime.h"
#include "ids/PageRsvDateTime.h"
#include "ids/PageRsvIdCheck.h"
#include "ids/PageRsvList.h"
#include "ids/PageRsvMov.h"
#include "ids/PageRsvMovieInfo.h"
#include "ids/PageRsvPayInfo.h"
#include "ids/PageRsvPhoneStep2.h"
#include "ids/PageRsvPlace.h"
#include "ids/PageRsvPlaceSel.h"
#include "support/StandIn.h"

namespace qevtest {

// The client's forms as its page manager makes them, in a headless program
// of the test process (recording pages, no service): started on first use.
// The card payment page is the application's own, for its keypad.
class ClientForms {
 public:
  ClientForms() = default;
  ClientForms(const ClientForms&) = delete;
  ClientForms& operator=(const ClientForms&) = delete;
  ~ClientForms() { stop(); }

  // The centre of the component `id` of page n's form where it shows when
  // the page opens, in window coordinates.
  void centre(int page, uint32_t id, int& x, int& y) {
    ASSERT_NO_FATAL_FAILURE(made(page));
    ASSERT_NO_FATAL_FAILURE(pagestest::shownCentre(TPageManager::getInstance()->getPage(page), id, x, y));
  }
  // The centre of row `row` (from 0) of a list of page n's form whose rows
  // are `rowHeight` high.
  void rowCentre(int page, uint32_t list, int row, int rowHeight, int& x, int& y) {
    ASSERT_NO_FATAL_FAILURE(centre(page, list, x, y));
    TRectangle r;
    TPageManager::getInstance()->getPage(page)->getForm()->findComponentById(list)->getBounds(r);
    y += -r.getHeight() / 2 + rowHeight * row + rowHeight / 2;
  }
  // Where a key of the numeric keypad shows while the keypad is open (the
  // same keypad on every page that has one).
  void padKeyCentre(int key, int& x, int& y) {
    ASSERT_NO_FATAL_FAILURE(made(PAGE_RSV_CARD));
    auto* card = dynamic_cast<TPageRsvCard*>(TPageManager::getInstance()->getPage(PAGE_RSV_CARD));
    ASSERT_TRUE(card && card->getPad() && card->getPad()->getButton(key));
    TRectangle r;
    card->getPad()->getButton(key)->getBounds(r);
    x = r.getX() + r.getWidth() / 2;
    y = card->getPad()->getOpenTop() + r.getY() + r.getHeight() / 2;
  }

 private:
  static TPage* makePage(int n) {
    if (n == PAGE_RSV_CARD) return pageLine(n)->make();
    return new pagestest::RecordingPage(n);
  }
  void made(int page) {
    if (!shell_) {
      folder_ = std::make_unique<TempProgramFolder>();
      ASSERT_EQ(folder_->copyResources(), 24);
      ASSERT_TRUE(startHeadless(*folder_, "movie_host = 127.0.0.1:9\nreserve_host = 127.0.0.1:9\n"));
      TPageManager::setPageFactory(&makePage);
      shell_ = std::make_unique<TAppShell>();
      ASSERT_EQ(shell_->init(), 1);
    }
    if (!TPageManager::getInstance()->getPage(page)) {
      ASSERT_NE(TMainApplication::getInstance()->showPage(page, 1), 0) << page;
    }
  }
  void stop() {
    if (!shell_) return;
    shell_->exit();
    shell_.reset();
    TPageManager::setPageFactory(nullptr);
    host::shutdown();
    folder_.reset();
  }
  std::unique_ptr<TempProgramFolder> folder_;
  std::unique_ptr<TAppShell> shell_;
};

class BookingWindowFixture : public ClientWindowFixture {
 protected:
  static constexpr const char* kJumin = "9001011234568";  // typed at the resident-number check

  void TearDown() override {
    ClientWindowFixture::TearDown();
    unsetenv("QEV_PHONE_NUMBER");
  }

  // The titles of the pages on the way.
  struct Titles {
    int start = 0, menu = 0, datePage = 0, areas = 0, theaters = 0, films = 0, next = 0, summary = 0;
  };
  Titles t;

  // A click at the centre of a component of page n's form.
  void clickOn(int page, uint32_t id) {
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(forms_.centre(page, id, x, y));
    click(x, y);
  }
  void clickRow(int page, uint32_t list, int row, int rowHeight) {
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(forms_.rowCentre(page, list, row, rowHeight, x, y));
    click(x, y);
  }
  // A key of the numeric keypad, clicked while the keypad is open.
  void clickPadKey(int key) {
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(forms_.padKeyCentre(key, x, y));
    click(x, y);
  }
  // The numeric keypad stands open, the slide over.
  void padOpen() {
    ASSERT_TRUE(eventually([&] { return padUp(shot()); }, 30000)) << said();
    settled();
  }

  // The start page filled, then the reservation menu from its menu bar.
  void toTheMenu() {
    std::string screen;
    ASSERT_TRUE(eventually([&] { return accentPixels(screen = shot(), 424, 112, 478, 192) > kRankOnePixels; }, 60000))
        << said();
    t.start = titleSignature(screen);
    t.menu = nextTitle([&] { click(60, 752); });  // the reservation menu
  }
  // The first area and theater: the page after the theaters.
  void areaAndTheater(int areaTitle) {
    t.areas = areaTitle;
    t.theaters = nextTitle([&] { clickRow(PAGE_RSV_PLACE, PageRsvPlace::AreaList, 0, ChoiceRows::kRowHeight); });
    t.next =
        nextTitle([&] { clickRow(PAGE_RSV_PLACE_SEL, PageRsvPlaceSel::TheaterList, 0, ChoiceRows::kRowHeight); });
  }
  // The first film of the list, each row with its rating icon (an
  // adults-only notice closes by itself): the page after the films.
  void firstFilm() {
    std::string screen;
    ASSERT_TRUE(eventually([&] { return colourPixels(screen = shot(), 436, 82, 464, 110) > 200; }, 30000)) << said();
    settled();
    t.films = titleSignature(shot());
    t.next = nextTitle([&] { clickRow(PAGE_RSV_MOV, PageRsvMov::FilmList, 0, ChoiceRows::kRowHeight); });
  }
  // The booking by date from the start page: today's cell, the first area,
  // theater and film, up to the show times.
  void byDateToTheShowTimes() {
    ASSERT_NO_FATAL_FAILURE(toTheMenu());
    clickOn(PAGE_RSV, PageRsv::ByDate);
    // The date page: its OK button fills the bar in the accent blue.
    std::string screen;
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
    // Pressed again: the date is confirmed.
    ASSERT_NO_FATAL_FAILURE(areaAndTheater(nextTitle([&] { click(x, y); })));
    ASSERT_NO_FATAL_FAILURE(firstFilm());
  }
  // The booking by theater from the start page: the first area, theater and
  // film, then the first show of the timetable: the resident-number check.
  void byTheaterToTheCheck() {
    ASSERT_NO_FATAL_FAILURE(toTheMenu());
    ASSERT_NO_FATAL_FAILURE(areaAndTheater(nextTitle([&] { clickOn(PAGE_RSV, PageRsv::ByTheater); })));
    ASSERT_NO_FATAL_FAILURE(firstFilm());
    ASSERT_NO_FATAL_FAILURE(firstShowOfTheTimetable());
  }
  // The booking by film from the start page: the first film, area and
  // theater, then the first show of the timetable: the resident-number check.
  void byFilmToTheCheck() {
    ASSERT_NO_FATAL_FAILURE(toTheMenu());
    clickOn(PAGE_RSV, PageRsv::ByMovie);
    ASSERT_NO_FATAL_FAILURE(firstFilm());
    ASSERT_NO_FATAL_FAILURE(areaAndTheater(t.next));
    ASSERT_NO_FATAL_FAILURE(firstShowOfTheTimetable());
  }
  // The timetable opens on today, or on the film's first play date there
  // when it has no show today; confirmed, the shows list below, each row
  // with its screen's badge; the first show (the sold-out one is the last
  // of a screen) opens the resident-number check.
  void firstShowOfTheTimetable() {
    clickOn(PAGE_RSV_DATE_TIME, PageRsvDateTime::Confirm);
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(forms_.rowCentre(PAGE_RSV_DATE_TIME, PageRsvDateTime::TimetableArea, 0,
                                             ShowRows::kRowHeight, x, y));
    ASSERT_TRUE(eventually([&] { return accentPixels(shot(), 16, y - 18, 80, y + 18) > 100; }, 30000)) << said();
    settled();
    click(x, y);
    ASSERT_NO_FATAL_FAILURE(padOpen());
  }
  // The second show of the show times (by date): the resident-number check.
  void secondShowTime() {
    clickRow(PAGE_RSV_CUR_DATE_TIME, PageRsvCurDateTime::TimeList, 1, ShowRows::kRowHeight);
    ASSERT_NO_FATAL_FAILURE(padOpen());
  }

  // From the resident-number check (its keypad open) to the summary: the
  // number typed, two adults and a youth, the first three free seats held.
  void fromTheCheckToTheSummary() {
    // The prices come and the ticket counts open. The wheels start at one
    // adult and one youth; a slow drag of 70 pixels to the left on the
    // adult wheel makes two adults. Confirm loads the seat map.
    nextTitle([&] {
      keys(kJumin);
      clickOn(PAGE_RSV_ID_CHECK, PageRsvIdCheck::Confirm);
    });
    std::string drag = dpy_ + "xdotool mousemove " + std::to_string(originX_ + 318) + " " +
                       std::to_string(originY_ + 180) + " mousedown 1";
    for (int i = 1; i <= 7; ++i)
      drag += " sleep 0.04 mousemove " + std::to_string(originX_ + 318 - 10 * i) + " " + std::to_string(originY_ + 180);
    runAndRead(drag + " sleep 0.1 mouseup 1");
    settled();
    // The seat page: its white panel over the top of the screen.
    nextTitle([&] { click(240, 752); });
    // A short stroke on the hall opens the zoom view; clicks on cells below
    // its header choose the first three free ones (the rest are refused).
    std::string screen;
    ASSERT_TRUE(eventually([&] { return pixelsBy(screen = shot(), 96, 132, 384, 180, true, 3 * 0xF0) > 500; }, 30000))
        << said();
    nextScreen([&] { click(240, 139); });
    for (int y : {200, 280, 360, 440, 520})
      for (int x : {60, 140, 220, 300, 380}) click(x, y);
    nextScreen([&] { click(360, 752); });  // back to the overview, the seats kept
    // Confirm: the seats are held and the summary opens.
    t.summary = nextTitle([&] { click(240, 752); });
  }

  // From the summary by card to the payment-complete page: the first card
  // company, the card's digits on the keypad (number, expiry, password),
  // pay.
  void payByCard() {
    ASSERT_NO_FATAL_FAILURE(typeTheCard());
    clickOn(PAGE_RSV_CARD, PageRsvCard::Pay);
    ASSERT_NO_FATAL_FAILURE(payDoneShown("page_pay_done_card"));
  }
  // From the summary to the card page, the card's values typed.
  void typeTheCard() {
    clickOn(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
    // The card companies: nothing on the page depends on the booking.
    ASSERT_TRUE(eventually([&] { return regionMatches(shot(), "walk_rsv_card_sort", 0, 0, 480, 800); }, 30000))
        << why_;
    clickRow(PAGE_RSV_CARD_SORT, PageRsvCardSort::Companies, 0, TPageRsvCardSort::kRowHeight);  // BC
    ASSERT_TRUE(eventually([&] { return regionMatches(shot(), "walk_rsv_card", 0, 0, 480, 800); }, 30000)) << why_;
    clickOn(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
    ASSERT_NO_FATAL_FAILURE(padOpen());
    // Each full field hands on to the next.
    keys("1234567812345678129912");
    clickPadKey(TNumberPad::kDone);
    // The keypad down, the bottom bar in view again and the pane back at
    // its top: the card's fields as the reference shows them, the digits
    // typed into them aside.
    ASSERT_TRUE(eventually([&] { return regionMatches(shot(), "walk_rsv_card", 0, 704, 480, 800); }, 30000)) << why_;
    ASSERT_TRUE(eventually([&] { return regionMatches(shot(), "walk_rsv_card", 0, 0, 480, 80); }, 30000)) << why_;
    settled();
  }
  // From the summary on the phone bill to the payment-complete page: the
  // certification, the code the service texted (the stand-in's console,
  // as the handset shows it) on the keypad, pay.
  void payOnThePhoneBill() {
    clickOn(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
    // The phone-bill page: all but the amount as in its reference.
    ASSERT_TRUE(eventually([&] { return regionMatches(shot(), "walk_rsv_phone", 0, 128, 480, 800); }, 30000)) << why_;
    settled();
    clickOn(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
    std::string code;
    ASSERT_TRUE(eventually([&] { return !(code = textedCode()).empty(); }, 30000)) << said();
    settled();  // the busy animation over
    clickOn(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
    ASSERT_NO_FATAL_FAILURE(padOpen());
    keys(code);
    clickPadKey(TNumberPad::kDone);
    ASSERT_TRUE(eventually([&] { return regionMatches(shot(), "walk_rsv_phone", 0, 704, 480, 800); }, 30000)) << why_;
    settled();
    clickOn(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
    ASSERT_NO_FATAL_FAILURE(payDoneShown("page_pay_done_phone"));
  }
  // The payment-complete page of a kind: the heading, the mark and the
  // message of the kind, and the buttons, as in its reference (the film,
  // counts, number and amount between them are the booking's).
  void payDoneShown(const std::string& reference) {
    ASSERT_TRUE(eventually(
        [&] {
          const std::string screen = shot();
          return regionMatches(screen, reference, 0, 0, 480, 226) && regionMatches(screen, reference, 0, 704, 480, 800);
        },
        60000))
        << why_ << "\n" << said();
    settled();
  }
  // The last certification code the stand-in texted (its console stays on
  // the run's output).
  std::string textedCode() const {
    const std::string out = runOutput();
    const std::string mark = "certification code ";
    const size_t at = out.rfind(mark);
    if (at == std::string::npos) return "";
    const size_t from = at + mark.size();
    return out.substr(from, out.find_first_not_of("0123456789", from) - from);
  }

  // The stand-in's bookings (its state file in the program folder).
  std::map<std::string, std::string> bookings() const {
    return datatest::bookingStates(folder_.path() + "standin.sqlite");
  }
  // A control path of the stand-in (scripts/run writes its port into the
  // program folder): what it answers.
  std::string standinControl(const std::string& pathAndQuery) const {
    const std::string port = folder_.read("standin.port");
    return runAndRead("python3 -c \"import urllib.request,sys; sys.stdout.write(urllib.request.urlopen("
                      "'http://127.0.0.1:" + port.substr(0, port.find_first_of(" \n")) + "/_standin/" +
                      pathAndQuery + "').read().decode())\"");
  }
  // The stand-in's request log.
  std::string standinLog() const { return standinControl("log"); }

  // Whether a window rectangle of the screenshot equals the same rectangle
  // of a reference screenshot (tests/golden/<name>_480x800.png); what
  // differs goes into why_.
  bool regionMatches(const std::string& dump, const std::string& name, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t>& rgb = references_[name];
    int w = 480, h = 800;
    if (rgb.empty() && !host::readPngRgb(std::string(QEV_GOLDEN_DIR) + "/" + name + "_480x800.png", &w, &h, &rgb)) {
      why_ = "no reference " + name;
      return false;
    }
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* e = &rgb[(static_cast<size_t>(y) * 480 + x) * 3];
        const uint32_t expected = (uint32_t{e[0]} << 16) | (uint32_t{e[1]} << 8) | e[2];
        std::optional<uint32_t> p = at(dump, x, y);
        if (!p || *p != expected) {
          why_ = name + " differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
          return false;
        }
      }
    return true;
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
  ClientForms forms_;
  std::string why_;
  std::map<std::string, std::vector<uint8_t>> references_;
};

}  // namespace qevtest
