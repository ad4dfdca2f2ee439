// The payment pages in a real window on a virtual X display, driven by real
// X input (xdotool clicks and key strokes) against the stand-in: a booking
// held at the service paid by card from the summary to the result, the same
// by phone bill with the texted code, and a booking cancelled on my
// reservations. The booking steps before the summary are not built yet, so
// the store is brought to the state they leave through its own requests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "PaymentPagesFixture.h"
#include "app/pages/TNumberPad.h"
#include "app/pages/TPageRsvCard.h"
#include "app/pages/TPageRsvPhoneStep2.h"
#include "ids/PageRsvCard.h"
#include "ids/PageRsvList.h"
#include "ids/PageRsvMovieInfo.h"
#include "ids/PageRsvPayInfo.h"
#include "ids/PageRsvPhoneStep2.h"
#include "support/ProcessTools.h"
#include "support/SdlUnderXvfb.h"
#include "support/XvfbServer.h"

namespace pagestest {
namespace {

using namespace qevtest::process;

// The client in the window: the shell over the SDL backend, the payment pages
// real, every other page a recording page.
class Window {
 public:
  explicit Window(const std::string& display) : dpy_("DISPLAY=" + display + " ") {}
  bool start() {
    if (folder_.copyResources() != 24) return false;
    standin_ = std::make_unique<datatest::StandIn>(folder_.path(), /*revealPersonal=*/true);
    if (!standin_->running()) return false;
    standin_->pointClientHere();
    if (!qevtest::startSdlHost(folder_, display())) return false;
    TPageManager::setPageFactory(&makePaymentPages);
    if (shell_.init() != 1) return false;
    app_ = TMainApplication::getInstance();
    manager_ = TPageManager::getInstance();
    manager_->setPauseMs(0);
    std::string id;
    if (!eventually(
            [&] {
              pump(20);
              id = runAndRead(dpy_ + "xdotool search --onlyvisible --name '^QEV$' 2>/dev/null");
              return !id.empty();
            },
            60000))
      return false;
    id_ = id.substr(0, id.find('\n'));
    const std::string info = runAndRead(dpy_ + "xwininfo -id " + id_);
    auto field = [&](const char* name) {
      size_t at = info.find(name);
      return at == std::string::npos ? -1 : std::stoi(info.substr(at + std::string(name).size()));
    };
    x0_ = field("Absolute upper-left X:");
    y0_ = field("Absolute upper-left Y:");
    return x0_ >= 0 && y0_ >= 0;
  }
  void stop() {
    shell_.exit();
    TPageManager::setPageFactory(nullptr);
    standin_.reset();
    host::shutdown();
  }
  std::string display() const { return dpy_.substr(8, dpy_.size() - 9); }
  // The loop runs for a while in real time.
  void pump(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
      host::headless::pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < end);
  }
  bool until(const std::function<bool()>& done, int ms = 30000) {
    return eventually(
        [&] {
          pump(20);
          return done();
        },
        ms);
  }
  // A real click at the centre of a component of page n's form where it shows now.
  void click(int n, uint32_t id) {
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(shownCentre(manager_->getPage(n), id, x, y));
    runAndRead(dpy_ + "xdotool mousemove " + std::to_string(x0_ + x) + " " + std::to_string(y0_ + y) + " click 1");
    pump(300);
  }
  void keys(const std::string& digits) {
    for (char d : digits) runAndRead(dpy_ + "xdotool key --window " + id_ + " " + std::string(1, d));
    pump(200);
  }
  // Page n is on top and takes input (its opening transition is over).
  bool ready(int n) { return until([&] { return topIs(n) && inputTaken(); }); }
  // The number pad has finished sliding up (open) or down (closed).
  static bool padAt(TNumberPad* pad, bool open) { return pad && pad->isOpen() == open && !pad->isSliding(); }
  bool topIs(int n) const {
    TWindowStack* stack = app_->getWindowStack();
    return manager_->pageOfWindow(stack->getTopWindow()) == n;
  }
  TAppMessageBox* box() const { return dynamic_cast<TAppMessageBox*>(app_->getWindowStack()->getTopWindow()); }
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
    runAndRead(dpy_ + "xdotool mousemove " + std::to_string(x0_ + x) + " " + std::to_string(y0_ + y) + " click 1");
    pump(300);
  }
  datatest::StandIn& standin() { return *standin_; }
  TMainApplication* app_ = nullptr;
  TPageManager* manager_ = nullptr;

 private:
  std::string dpy_;
  qevtest::TempProgramFolder folder_;
  std::unique_ptr<datatest::StandIn> standin_;
  TAppShell shell_;
  std::string id_;
  int x0_ = -1, y0_ = -1;
};

constexpr const char* kJumin = "8001011234567";

bool toolsPresent() {
  for (const char* tool : {"/usr/bin/xdotool", "/usr/bin/xwininfo", "/usr/bin/python3"})
    if (access(tool, X_OK) != 0) return false;
  return !qevtest::XvfbServer::program().empty();
}

void payByCardInTheWindow(const std::string& display) {
  Window w(display);
  ASSERT_TRUE(w.start());
  datatest::Recorder target;
  ASSERT_TRUE(holdSeatsAt(target, kJumin, 2));
  ASSERT_NE(w.app_->showPage(PAGE_RSV_PAY_INFO, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_PAY_INFO));
  w.click(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayCard);
  ASSERT_TRUE(w.ready(PAGE_RSV_CARD_SORT));
  TPage* companies = w.manager_->getPage(PAGE_RSV_CARD_SORT);
  ASSERT_NE(companies, nullptr);
  // The first row of the list: BC.
  w.click(PAGE_RSV_CARD_SORT, 57000);
  ASSERT_TRUE(w.ready(PAGE_RSV_CARD));
  auto* card = dynamic_cast<TPageRsvCard*>(w.manager_->getPage(PAGE_RSV_CARD));
  ASSERT_NE(card, nullptr);
  w.click(PAGE_RSV_CARD, PageRsvCard::CardNumber1);
  ASSERT_TRUE(w.until([&] { return Window::padAt(card->getPad(), true); }));  // the keypad slides up
  // Each full field hands on to the next: number, expiry, password.
  w.keys("1234567812345678102812");
  w.click(PAGE_RSV_CARD, static_cast<uint32_t>(TNumberPad::kDone));
  ASSERT_TRUE(w.until([&] { return Window::padAt(card->getPad(), false); }));  // and down again
  w.click(PAGE_RSV_CARD, PageRsvCard::Pay);
  ASSERT_TRUE(w.ready(PAGE_PAY_DONE)) << TDataStore::getInstance()->serverMessage;
  w.click(PAGE_PAY_DONE, PageRsvMovieInfo::Done);
  EXPECT_TRUE(w.until([&] { return w.topIs(PAGE_MOVIE_INFO); }));
  w.stop();
}

void payByPhoneInTheWindow(const std::string& display) {
  Window w(display);
  ASSERT_TRUE(w.start());
  datatest::Recorder target;
  ASSERT_TRUE(holdSeatsAt(target, kJumin, 1));
  ASSERT_NE(w.app_->showPage(PAGE_RSV_PAY_INFO, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_PAY_INFO));
  w.click(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
  ASSERT_TRUE(w.ready(PAGE_RSV_PHONE_STEP2));
  auto* phone = dynamic_cast<TPageRsvPhoneStep2*>(w.manager_->getPage(PAGE_RSV_PHONE_STEP2));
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
  ASSERT_TRUE(holdSeatsAt(target, kJumin, 1));
  TDataStore* s = TDataStore::getInstance();
  s->setCardCode("BCC");
  const std::string total = s->reservation.TotalMoney;
  ASSERT_EQ(runRequest(target, REQ_PAYMENT, [&] {
              return s->requestCardPayment(&target, "1234567812345678", "12", "2810", total.c_str(), "01012345678",
                                           "01012345678", nullptr, "01012345678");
            }),
            REQUEST_OK);
  ASSERT_EQ(runRequest(target, REQ_MY_RESERVATIONS,
                       [&] { return s->requestMyReservations(&target, "01012345678", kJumin); }),
            REQUEST_OK);
  ASSERT_EQ(s->myReservationCount, 1);
  ASSERT_NE(w.app_->showPage(PAGE_RSV_LIST, 1), 0);
  ASSERT_TRUE(w.ready(PAGE_RSV_LIST));
  w.click(PAGE_RSV_LIST, PageRsvList::Cancel);
  w.yes();
  ASSERT_TRUE(w.until([&] { return w.manager_->getPage(PAGE_RSV_LIST) == nullptr; }));
  EXPECT_TRUE(w.topIs(PAGE_MOVIE_INFO));
  ASSERT_EQ(runRequest(target, REQ_MY_RESERVATIONS,
                       [&] { return s->requestMyReservations(&target, "01012345678", kJumin); }),
            REQUEST_OK);
  EXPECT_EQ(s->myReservationCount, 0);
  w.stop();
}

TEST(PaymentWindowTest, ABookingPaidByCard) {
  if (!toolsPresent()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start("640x900x24", {"-wr"}));
  qevtest::runInChild([&] { payByCardInTheWindow(server.display()); });
}

TEST(PaymentWindowTest, ABookingPaidOnThePhoneBill) {
  if (!toolsPresent()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start("640x900x24", {"-wr"}));
  qevtest::runInChild([&] { payByPhoneInTheWindow(server.display()); });
}

TEST(PaymentWindowTest, ABookingCancelledOnMyReservations) {
  if (!toolsPresent()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start("640x900x24", {"-wr"}));
  qevtest::runInChild([&] { cancelInTheWindow(server.display()); });
}

}  // namespace
}  // namespace pagestest
