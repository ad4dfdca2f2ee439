// The payment pages in a real window on a virtual X display, driven by real
// X input (xdotool clicks and key strokes) against the stand-in: a booking
// held at the service paid by card from the summary to the result, the same
// by phone bill with the texted code, and a booking cancelled on my
// reservations; the card page's keypad on the foot of the screen and its pay
// button taken once, the resident-number check's busy ring over everything
// and its confirm taken once. The store is brought to the state the booking
// steps before the summary leave through its own requests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BusyFace.h"
#include "PagesWindow.h"
#include "PaymentPagesFixture.h"
#include "app/pages/spine/TNumberPad.h"
#include "app/pages/payment/TPageRsvCard.h"
#include "app/pages/payment/TPageRsvIdCheck.h"
#include "app/pages/payment/TPageRsvPhoneStep2.h"
#include "ids/PageRsvCard.h"
#include "ids/PageRsvIdCheck.h"
#include "ids/PageRsvList.h"
#include "ids/PageRsvMovieInfo.h"
#include "ids/PageRsvPayInfo.h"
#include "ids/PageRsvPhoneStep2.h"
#include "support/ProcessTools.h"
#include "support/SdlUnderXvfb.h"
#include "support/XvfbServer.h"
#include "widgets/TScrollPane.h"

namespace pagestest {
namespace {

// The client in the window with the payment pages real (and those that
// `alsoReal` names), every other page a recording page, against a stand-in
// of its own in the program folder.
class Window : public PagesWindow {
 public:
  explicit Window(const std::string& display, std::vector<int> alsoReal = {}) : PagesWindow(display) {
    alsoReal_() = std::move(alsoReal);
  }
  bool start() {
    standin_ = std::make_unique<datatest::StandIn>(folder().path(), /*revealPersonal=*/true);
    if (!standin_->running()) return false;
    standin_->pointClientHere();
    if (!PagesWindow::start(&makePages)) return false;
    manager->setPauseMs(0);
    return true;
  }
  void stop() {
    PagesWindow::stop();
    standin_.reset();
  }
  // A real click at the centre of a component of page n's form where it
  // shows now (a scrolled pane's components where the pane shows them).
  void click(int n, uint32_t id) {
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(shownCentre(manager->getPage(n), id, x, y));
    PagesWindow::click(x, y);
  }
  // A real click at window coordinates.
  void clickAt(int x, int y) { PagesWindow::click(x, y); }
  void hold(int n, uint32_t id) {
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(shownCentre(manager->getPage(n), id, x, y));
    PagesWindow::hold(x, y);
  }
  // The number pad has finished sliding up (open) or down (closed).
  static bool padAt(TNumberPad* pad, bool open) { return pad && pad->isOpen() == open && !pad->isSliding(); }
  TAppMessageBox* box() const { return dynamic_cast<TAppMessageBox*>(app->getWindowStack()->getTopWindow()); }
  // Answers the box on top with yes by a real click on its button.
  void yes() {
    ASSERT_TRUE(until([&] { return box() != nullptr && inputTaken(); }));
    TAppMessageBox* b = box();
    ASSERT_NE(b, nullptr);
    TComponent* button = b->getPart(3);
    ASSERT_NE(button, nullptr);
    TRectangle r, br;
    button->getBounds(r);
    b->getBounds(br);
    int x = br.getX() + r.getX() + r.getWidth() / 2, y = br.getY() + r.getY() + r.getHeight() / 2;
    for (TComponent* p = button->getParent(); p && p != b; p = p->getParent()) {
      TRectangle pr;
      p->getBounds(pr);
      x += pr.getX();
      y += pr.getY();
    }
    PagesWindow::click(x, y);
  }
  // A screenshot of the display, and a pixel of the window in it.
  std::string shot() const { return qevtest::process::runAndRead(dpy() + "xwd -root -silent"); }
  std::optional<uint32_t> at(const std::string& dump, int x, int y) const {
    return qevtest::process::xwdPixel(dump, windowX() + x, windowY() + y);
  }
  // Pixels of a window rectangle that `is` accepts.
  template <class Is>
  int count(const std::string& dump, int x0, int y0, int x1, int y1, Is&& is) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (std::optional<uint32_t> p = at(dump, x, y); p && is(*p)) ++n;
    return n;
  }
  datatest::StandIn& standin() { return *standin_; }
  static std::vector<int>& alsoReal_() {
    static std::vector<int> pages;
    return pages;
  }
  static TPage* makePages(int n) {
    for (int real : alsoReal_())
      if (real == n) return pageLine(n)->make();
    return makePaymentPages(n);
  }
  // The requests the service received on a path.
  int requestsTo(const std::string& path) {
    int n = 0;
    for (const datatest::Json& e : standin_->log())
      if (e.at("path").get<std::string>() == path) ++n;
    return n;
  }

 private:
  std::unique_ptr<datatest::StandIn> standin_;
};

constexpr const char* kJumin = "8001011234567";

// Two seats held, then from the summary by card to BC's card page.
void toTheCardPage(Window& w, datatest::Recorder& target, TPageRsvCard*& card) {
  ASSERT_TRUE(holdSeatsAt(target, kJumin, 2));
  ASSERT_NE(w.app->showPage(PAGE_RSV_PAY_INFO, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_PAY_INFO));
  w.click(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
  ASSERT_TRUE(w.ready(PAGE_RSV_CARD_SORT));
  ASSERT_NE(w.manager->getPage(PAGE_RSV_CARD_SORT), nullptr);
  // The first row of the list: BC.
  w.click(PAGE_RSV_CARD_SORT, 57000);
  ASSERT_TRUE(w.ready(PAGE_RSV_CARD));
  card = dynamic_cast<TPageRsvCard*>(w.manager->getPage(PAGE_RSV_CARD));
  ASSERT_NE(card, nullptr);
}

void payByCardInTheWindow(const std::string& display) {
  Window w(display);
  ASSERT_TRUE(w.start());
  datatest::Recorder target;
  TPageRsvCard* card = nullptr;
  ASSERT_NO_FATAL_FAILURE(toTheCardPage(w, target, card));
  w.click(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
  ASSERT_TRUE(w.until([&] { return Window::padAt(card->getPad(), true); }));  // the keypad slides up
  // Each full field hands on to the next: number, expiry, password.
  w.keys("1234567812345678129912");
  w.click(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
  ASSERT_TRUE(w.until([&] { return Window::padAt(card->getPad(), false); }));  // and down again
  // The pane back at its top: the card number and the expiry typed stand
  // in view again, no blank below the fields.
  auto* pane = card->find<TScrollPane>(PageRsvCard::Pane);
  ASSERT_TRUE(w.until([&] {
    CZimPoint at;
    pane->getScrollPosition(at);
    return at.y == 0;
  })) << "the pane stays scrolled";
  w.pumpFor(100);
  const Frame shown = PagesWindow::screen();
  for (uint32_t id : {PageRsvCard::CardNumber1, PageRsvCard::ExpiryYear}) {
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(shownCentre(card, id, x, y));
    int ink = 0;
    for (int dy = -12; dy <= 12; ++dy)
      for (int dx = -30; dx <= 30; ++dx)
        ink += brightest(shown[static_cast<size_t>(y + dy) * host::primaryPitchPixels() + x + dx]) < 0x60;
    EXPECT_GT(ink, 20) << std::hex << id << " not in view";
  }
  w.click(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_TRUE(w.ready(PAGE_PAY_DONE)) << TDataStore::getInstance()->serverMessage;
  w.click(PAGE_PAY_DONE, PageRsvMovieInfo::Done);
  EXPECT_TRUE(w.until([&] { return w.topIs(PAGE_MOVIE_INFO); }));
  w.stop();
}

// The navy of the bars (0x213556 as the 16-bit screen shows it).
bool navy(uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return std::abs(r - 0x21) < 8 && std::abs(g - 0x35) < 8 && std::abs(b - 0x56) < 8;
}
// The accent blue of the busy ring's lit dot (and of primary buttons).
bool accent(uint32_t p) { return (p & 0xFF) > ((p >> 16) & 0xFF) + 0x60; }
// The pressed face: the accent-strong fill 0x3175C6.
bool pressedFace(uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r < 0x48 && g > 0x60 && g < 0x88 && b > 0xB0;
}
// The busy ring's place on every page.
int ringPixels(Window& w, const std::string& dump) { return w.count(dump, 206, 300, 300, 432, accent); }

constexpr const char* kPaymentPath = "/RESERVE/ticket/booking/booking2.aspx";
constexpr const char* kPaymentFault = "/RESERVE/ticket/booking/booking2.aspx?pageCode=FINALEX";

// The card page as a user meets it: the keypad stands on the foot of the
// screen (nothing of the bottom bar shows below it, and a tap there is the
// keypad's, never the pay button's); the pay button shows its pressed face
// while it is held, from the frame that follows its release to the result
// the page dimmed under the busy ring (the reply is slow in coming); a
// second tap on it and the select key meanwhile send nothing more.
void cardPageInTheWindow(const std::string& display) {
  Window w(display);
  ASSERT_TRUE(w.start());
  datatest::Recorder target;
  TPageRsvCard* card = nullptr;
  ASSERT_NO_FATAL_FAILURE(toTheCardPage(w, target, card));
  int payX = 0, payY = 0;
  ASSERT_NO_FATAL_FAILURE(shownCentre(card, PageRsvCard::Pay, payX, payY));
  w.click(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
  ASSERT_TRUE(w.until([&] { return Window::padAt(card->getPad(), true); }));
  w.pumpFor(100);
  EXPECT_EQ(w.count(w.shot(), 0, 700, 480, 800, navy), 0) << "the bottom bar shows below the keypad";
  w.keys("1234567812345678129912");
  // A tap at the foot of the pay button's place: the keypad's done key.
  w.standin().clearLog();
  w.clickAt(payX, 775);
  ASSERT_TRUE(w.until([&] { return Window::padAt(card->getPad(), false); }));
  w.pumpFor(500);
  EXPECT_EQ(w.requestsTo(kPaymentPath), 0) << "paid under the open keypad";
  ASSERT_FALSE(card->isBusy());

  ASSERT_NO_FATAL_FAILURE(w.hold(PAGE_RSV_CARD, PageRsvCard::Pay));
  w.pumpFor(200);
  EXPECT_GT(w.count(w.shot(), payX - 40, payY - 10, payX + 40, payY + 10, pressedFace), 400) << "no pressed face";
  // The reply a byte every 10 ms: more than a second.
  w.standin().fault(kPaymentFault, "trickle", 1, 0, 0.1);
  w.recordFrames();
  w.release();
  ASSERT_TRUE(w.until([&] { return card->isBusy(); }));
  // The frame that follows the release already shows the page busy: all of
  // it dimmed, the ring on its panel.
  const std::vector<Frame> afterRelease = w.stopFrames();
  ASSERT_FALSE(afterRelease.empty());
  const TRectangle panel(TPage::kBusyLabelBounds[0], TPage::kBusyLabelBounds[1], TPage::kBusyLabelBounds[2],
                         TPage::kBusyLabelBounds[3]);
  EXPECT_EQ(undimmedPixels(afterRelease[0], host::primaryPitchPixels(), host::primaryHeight(), panel), 0)
      << "not dimmed in the first frame: " << Window::keep(afterRelease[0], "card_after_release");
  EXPECT_GT(ringDots(afterRelease[0], host::primaryPitchPixels(), panel), 40) << "no ring in the first frame";
  int ringShots = 0, shots = 0;
  bool again = false;
  ASSERT_TRUE(w.until([&] {
    if (w.topIs(PAGE_PAY_DONE)) return true;
    const std::string now = w.shot();
    ++shots;
    if (ringPixels(w, now) > 40) ++ringShots;
    if (!again && card->isBusy()) {
      // Pay again, by touch and by the select key, while the first is on its way.
      again = true;
      w.clickAt(payX, payY);
      w.key("Return");
    }
    return false;
  }));
  EXPECT_TRUE(again);
  EXPECT_GT(ringShots, 0) << "no busy ring in " << shots << " screenshots before the result";
  EXPECT_EQ(w.requestsTo(kPaymentPath), 1);
  w.stop();
}

// The resident-number check of my reservations: while the list request runs
// the busy ring stands over everything of the page, the confirm button and
// the open keypad included; a second tap on confirm and the select key
// meanwhile send nothing more.
void numberCheckInTheWindow(const std::string& display) {
  Window w(display, {PAGE_RSV_ID_CHECK});
  ASSERT_TRUE(w.start());
  // A request before: the data connection stands, and the list request goes
  // out at once.
  datatest::Recorder target;
  ASSERT_EQ(runRequest(target, REQ_AREAS, [&] { return TDataStore::getInstance()->requestAreas(&target); }),
            REQUEST_OK);
  TDataStore::getInstance()->idCheckPurpose = 3;
  ASSERT_NE(w.app->showPage(PAGE_RSV_ID_CHECK, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_ID_CHECK));
  auto* check = dynamic_cast<TPageRsvIdCheck*>(w.manager->getPage(PAGE_RSV_ID_CHECK));
  ASSERT_NE(check, nullptr);
  ASSERT_TRUE(w.until([&] { return Window::padAt(check->getPad(), true); }));
  w.keys("9001011234568");
  w.pumpFor(200);
  // Where the ring's place meets the confirm button and the keypad.
  TRectangle confirm;
  ASSERT_NE(check->find(PageRsvIdCheck::Confirm), nullptr);
  int cx = 0, cy = 0;
  ASSERT_NO_FATAL_FAILURE(shownCentre(check, PageRsvIdCheck::Confirm, cx, cy));
  check->find(PageRsvIdCheck::Confirm)->getBounds(confirm);
  const int buttonBottom = cy + confirm.getHeight() / 2;
  const int padTop = check->getPad()->getOpenTop();
  // The ring's frames differ in which dot is lit: where the ring is drawn
  // over the button or the keypad, two frames differ there; where either
  // is drawn over the ring, nothing of it changes.
  std::vector<std::string> frames;
  const std::string listPath = "/RESERVE/ticket/booking/MyReserveList.aspx";
  // The reply never comes while the test looks.
  w.standin().fault(listPath, "stall", 2, 0, 60);
  w.standin().clearLog();
  // Confirm by the select key on the focused button; again by the key and
  // by a tap while the request runs.
  check->find(PageRsvIdCheck::Confirm)->requestFocus(0);
  w.key("Return");
  ASSERT_TRUE(w.until([&] { return check->isBusy(); }));
  w.key("Return");
  w.clickAt(cx, cy);
  while (check->isBusy() && frames.size() < 12) {
    w.pumpFor(60);
    frames.push_back(w.shot());
  }
  ASSERT_GE(frames.size(), 6u);
  auto changes = [&](int y0, int y1) {
    int most = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = 206; x < 300; ++x) n += w.at(frames[i], x, y) != w.at(frames[i - 1], x, y);
      most = std::max(most, n);
    }
    return most;
  };
  EXPECT_GT(changes(300, buttonBottom), 10) << "the ring under the confirm button";
  EXPECT_GT(changes(padTop, 432), 10) << "the ring under the keypad";
  EXPECT_EQ(w.requestsTo(listPath), 1);
  w.stop();
}

void payByPhoneInTheWindow(const std::string& display) {
  Window w(display);
  ASSERT_TRUE(w.start());
  datatest::Recorder target;
  ASSERT_TRUE(holdSeatsAt(target, kJumin, 1));
  ASSERT_NE(w.app->showPage(PAGE_RSV_PAY_INFO, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_PAY_INFO));
  w.click(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
  ASSERT_TRUE(w.ready(PAGE_RSV_PHONE_STEP2));
  auto* phone = dynamic_cast<TPageRsvPhoneStep2*>(w.manager->getPage(PAGE_RSV_PHONE_STEP2));
  ASSERT_NE(phone, nullptr);
  w.click(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
  std::string code;
  ASSERT_TRUE(w.until([&] {
    for (const datatest::Json& e : w.standin().log())
      if (e.contains("note") && e.at("note").is_object() && e.at("note").contains("sms_code"))
        code = e.at("note").at("sms_code").get<std::string>();
    return !code.empty();
  }));
  ASSERT_TRUE(w.ready(PAGE_RSV_PHONE_STEP2));
  w.click(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Code);
  ASSERT_TRUE(w.until([&] { return Window::padAt(phone->getPad(), true); }));  // the keypad slides up
  w.keys(code);
  w.click(PAGE_RSV_PHONE_STEP2, static_cast<uint32_t>(TNumberPad::kDone));
  ASSERT_TRUE(w.until([&] { return Window::padAt(phone->getPad(), false); }));  // and down again
  w.click(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::Pay);
  ASSERT_TRUE(w.ready(PAGE_PAY_DONE)) << TDataStore::getInstance()->serverMessage;
  w.click(PAGE_PAY_DONE, PageRsvMovieInfo::Home);
  EXPECT_TRUE(w.until([&] { return w.topIs(PAGE_MOVIE_INFO); }));
  w.stop();
}

void cancelInTheWindow(const std::string& display) {
  Window w(display);
  ASSERT_TRUE(w.start());
  datatest::Recorder target;
  TDataStore* s = TDataStore::getInstance();
  ASSERT_TRUE(payByCardAt(target, kJumin, 1));
  ASSERT_TRUE(listMineAt(target, kJumin));
  ASSERT_EQ(s->myReservationCount, 1);
  ASSERT_NE(w.app->showPage(PAGE_RSV_LIST, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_LIST));
  w.click(PAGE_RSV_LIST, PageRsvList::Cancel);
  w.yes();
  ASSERT_TRUE(w.until([&] { return w.manager->getPage(PAGE_RSV_LIST) == nullptr; }));
  EXPECT_TRUE(w.topIs(PAGE_MOVIE_INFO));
  ASSERT_TRUE(listMineAt(target, kJumin));
  EXPECT_EQ(s->myReservationCount, 0);
  w.stop();
}

// Runs one of the above in a child, on a virtual display of its own.
void inTheWindow(void (*run)(const std::string& display)) {
  if (!PagesWindow::toolsPresent()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start("640x900x24", {"-wr"}));
  qevtest::runInChild([&] { run(server.display()); });
}

TEST(PaymentWindowTest, ABookingPaidByCard) { inTheWindow(payByCardInTheWindow); }

TEST(PaymentWindowTest, TheCardPagesKeypadStandsOnTheFootAndPayIsTakenOnce) { inTheWindow(cardPageInTheWindow); }

TEST(PaymentWindowTest, TheNumberChecksRingStandsOverEverythingAndConfirmIsTakenOnce) {
  inTheWindow(numberCheckInTheWindow);
}

TEST(PaymentWindowTest, ABookingPaidOnThePhoneBill) { inTheWindow(payByPhoneInTheWindow); }

TEST(PaymentWindowTest, ABookingCancelledOnMyReservations) { inTheWindow(cancelInTheWindow); }

}  // namespace
}  // namespace pagestest
