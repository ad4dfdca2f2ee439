// A phone payment left after its certification, the client ended and
// started again on the same program folder, against one stand-in service
// that runs on throughout (as the real services do):
//  - the first run is a process of its own: the client's shell over the
//    headless host, seats held (the store brought to the state the booking
//    pages leave, through its own requests), the summary, the phone bill,
//    the certification that writes the marker; then the user's end key,
//    and the process ends;
//  - the second run is the program itself (the qev executable) in its
//    window on a virtual X display, driven by real X input: my
//    reservations takes the resident number on the digit keys, its
//    bookings hold no payment of the booking under way, so it asks about
//    that payment, yes, the prices fetched, page 21 and the code texted
//    during the first run pays the booking;
//  - a third run on the marker as the first run left it, started on a day
//    after the show: nothing is offered, the marker goes and the number
//    entry is up as for any visit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "ChoicePagesFixture.h"
#include "PaymentPagesFixture.h"
#include "ids/PageRsvPayInfo.h"
#include "ids/PageRsvPhoneStep2.h"
#include "app/pages/payment/TPageRsvPhoneStep2.h"
#include "shell/ClientWindowFixture.h"
#include "support/SdlUnderXvfb.h"

namespace pagestest {
namespace {

using namespace qevtest::process;

constexpr const char* kNumber = "9001011234568";
constexpr const char* kMarker = "Reserve/myReserveInfo.dat";

// The loop runs on, the virtual clock moving 10 ms a round (transitions).
void settleFor(int ms) {
  for (int t = 0; t < ms; t += 10) {
    host::headless::advance(10);
    host::headless::pump();
  }
}

// A tap at the centre of a component of page n's form where it shows now.
void tapOn(int n, uint32_t id) {
  int x = 0, y = 0;
  ASSERT_NO_FATAL_FAILURE(shownCentre(TPageManager::getInstance()->getPage(n), id, x, y));
  host::headless::stylusDown(x, y);
  host::headless::pump();
  host::headless::stylusUp(x, y);
  host::headless::pump();
}

// The first run, in the forked child: up to the certification, then the end key.
void certifyThenEnd(const qevtest::TempProgramFolder& folder) {
  ASSERT_TRUE(qevtest::startHeadless(folder, "min_timer_ms = 1\n"));
  TPageManager::setPageFactory(&makePaymentPages);
  TAppShell shell;
  ASSERT_EQ(shell.init(), 1);
  TMainApplication* app = TMainApplication::getInstance();
  TPageManager* manager = TPageManager::getInstance();
  manager->setPauseMs(0);
  datatest::Recorder target;
  ASSERT_TRUE(holdSeatsAt(target, kNumber, 1));
  ASSERT_NE(app->showPage(PAGE_RSV_PAY_INFO, 1), 0);
  settleFor(600);
  tapOn(PAGE_RSV_PAY_INFO, PageRsvPayInfo::PayPhone);
  ASSERT_TRUE(datatest::runUntil([&] { return manager->getPage(PAGE_RSV_PHONE_STEP2) != nullptr; }));
  settleFor(600);
  auto* phone = dynamic_cast<TPageRsvPhoneStep2*>(manager->getPage(PAGE_RSV_PHONE_STEP2));
  ASSERT_NE(phone, nullptr);
  tapOn(PAGE_RSV_PHONE_STEP2, PageRsvPhoneStep2::RequestCode);
  ASSERT_TRUE(datatest::runUntil([&] { return !phone->isBusy(); }));
  // The end key (on its release) ends the program: the quit is posted, and
  // the shell ends as the program's loop does when it reads it.
  host::headless::key(host::VK_END);
  host::headless::pump();
  host::Message m;
  bool quit = false;
  while (host::peekMessage(&m, true)) quit = quit || m.message == host::MSG_QUIT;
  EXPECT_TRUE(quit);
  shell.exit();
  TPageManager::setPageFactory(nullptr);
  host::shutdown();
}

class PendingPaymentRestartTest : public qevtest::ClientWindowFixture {
 protected:
  void TearDown() override {
    ClientWindowFixture::TearDown();
    standin_.reset();
    datatest::StandIn::pointClientAway();
  }
  bool markerThere() const {
    struct stat st{};
    return stat((folder_.path() + kMarker).c_str(), &st) == 0;
  }
  // Starts the program itself on the program folder, in its window; the
  // stand-in's address comes from the environment (pointClientHere).
  bool startProgram(const std::vector<std::string>& more = {}) {
    std::vector<std::string> env = {"QEV_HOME=" + folder_.path(), "QEV_BACKEND=sdl", "SDL_VIDEODRIVER=x11",
                                    "DISPLAY=" + xvfb_.display(), "QEV_LOG=1",
                                    // the X and SDL libraries keep memory to the end
                                    "ASAN_OPTIONS=detect_leaks=0"};
    env.insert(env.end(), more.begin(), more.end());
    run_ = spawn({QEV_EXECUTABLE}, env, folder_.path() + "run.out");
    if (run_ <= 0) return false;
    bool ended = false;
    if (!windowShows(ended) || ended) {
      ADD_FAILURE() << "no window; the program said: " << said();
      if (ended) run_ = -1;
      return false;
    }
    return placeWindow();
  }
  // The start page with its lists (the ranking's rank one), then the
  // reservation menu from its bar and my reservations there.
  void toMyReservations() {
    ASSERT_TRUE(eventually([&] { return accentPixels(shot(), 424, 112, 478, 192) > kRankOnePixels; }, 60000))
        << said();
    settled();
    nextTitle([&] { click(60, 752); });   // the reservation menu
    nextTitle([&] { click(240, 572); });  // my reservations
  }
  // What the stand-in logged for the booking path (prices, certification,
  // payment).
  std::vector<datatest::Json> bookingLog() const {
    std::vector<datatest::Json> out;
    for (const datatest::Json& e : standin_->log())
      if (e.at("path").get<std::string>() == kBookingPath) out.push_back(e);
    return out;
  }
  std::unique_ptr<datatest::StandIn> standin_;
};

TEST_F(PendingPaymentRestartTest, TheMarkerOfTheFirstRunIsOfferedAfterTheRestartAndPays) {
  ASSERT_EQ(folder_.copyResources(), 24);  // the 23 files of the pages and the skin
  folder_.write("MESSGABOX_ID_INIT", "OK");  // the data-charges notice seen before
  standin_ = std::make_unique<datatest::StandIn>(folder_.path(), /*revealPersonal=*/true);
  ASSERT_TRUE(standin_->running());
  standin_->pointClientHere();

  // The first run ends after the certification; the marker stays.
  qevtest::runInChild([&] { certifyThenEnd(folder_); });
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(markerThere());
  const std::string marker = folder_.read(kMarker);
  std::string code;
  for (const datatest::Json& e : bookingLog())
    if (e.contains("note") && e.at("note").is_object() && e.at("note").contains("sms_code"))
      code = e.at("note").at("sms_code").get<std::string>();
  ASSERT_EQ(code.size(), 6u);

  // The second run: my reservations asks for the number first, pad up.
  ASSERT_TRUE(startProgram());
  ASSERT_NO_FATAL_FAILURE(toMyReservations());
  ASSERT_TRUE(eventually([&] { return padUp(shot()); }, 30000)) << "a question came first; " << said();
  settled();
  EXPECT_TRUE(markerThere());
  standin_->clearLog();
  keys(kNumber);
  // Confirm: the service's bookings hold no payment of it, so the question
  // (the light box over the dimmed page) comes.
  click(240, 324);
  ASSERT_TRUE(eventually([&] { return whitePixels(shot(), 60, 300, 420, 420) > 30000; }, 30000)) << said();
  settled();
  EXPECT_TRUE(markerThere());
  // Its yes (the left button): the prices fetched for the number typed,
  // then page 21.
  nextTitle([&] { click(143, 652); });
  ASSERT_TRUE(eventually(
      [&] {
        for (const datatest::Json& e : bookingLog())
          if (e.at("query").value("pageCode", "") == "PM") return true;
        return false;
      },
      30000))
      << said();
  const auto prices = bookingLog();
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_EQ(prices[0].at("deciphered").at("juminNum").get<std::string>(), kNumber);
  // The code texted during the first run, typed on page 21, pays.
  click(240, 290);  // the code field
  ASSERT_TRUE(eventually([&] { return padUp(shot()); }, 30000)) << said();
  settled();
  keys(code);
  nextScreen([&] { click(396, 701); });  // the pad's done key
  click(398, 752);  // pay
  ASSERT_TRUE(eventually(
      [&] {
        const auto records = standin_->bookings();
        return records.size() == 1 && records.begin()->second == "paid";
      },
      30000))
      << said();
  EXPECT_TRUE(eventually([&] { return !markerThere(); }, 10000));
  EXPECT_EQ(standin_->deviations(), std::vector<std::string>{});
  settled();
  endByTheEndKey();

  // The third run, on the marker as the first run left it, two days after
  // the show's day: nothing is offered, the marker goes, the pad is up.
  const std::regex dateTag("<MovieDate>([0-9]{8})</MovieDate>");
  std::smatch date;
  ASSERT_TRUE(std::regex_search(marker, date, dateTag));
  const std::string d = date[1];
  std::tm show{};
  show.tm_year = std::stoi(d.substr(0, 4)) - 1900;
  show.tm_mon = std::stoi(d.substr(4, 2)) - 1;
  show.tm_mday = std::stoi(d.substr(6, 2)) + 2;
  show.tm_hour = 12;
  std::mktime(&show);
  char later[32];
  std::strftime(later, sizeof later, "%Y-%m-%d 12:00", &show);
  folder_.write(kMarker, marker);
  ASSERT_TRUE(startProgram({std::string("QEV_CLOCK_START=") + later}));
  ASSERT_NO_FATAL_FAILURE(toMyReservations());
  EXPECT_TRUE(padUp(shot())) << "a question came between";
  EXPECT_FALSE(markerThere());
  endByTheEndKey();
}

}  // namespace
}  // namespace pagestest
