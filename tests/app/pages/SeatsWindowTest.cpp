// The ticket counts and the seat choice in the program's SDL window on a
// virtual X display, driven by real X input (xdotool) while the program's
// loop runs: a stylus drag turns the adult wheel, clicks confirm the counts,
// open the zoom view, choose three seats, go back to the overview and hold
// them at the stand-in. The reservation is in the state the choice pages and
// the resident-number check leave, as in the headless tests.
#include "BookingPagesFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/pages/TPageRsvCount.h"
#include "app/pages/TPageRsvSeatsel.h"
#include "ids/PageRsvCount.h"
#include "ids/PageRsvSeatsel.h"
#include "shell/TAppShell.h"
#include "support/ProcessTools.h"
#include "support/SdlUnderXvfb.h"
#include "support/XvfbServer.h"

namespace pagestest {
namespace {

using namespace qevtest::process;
using Booking = BookingState;

class SeatsWindow {
 public:
  explicit SeatsWindow(std::string display) : display_(std::move(display)) {}

  // The window of the program and its place on the display.
  bool find() {
    const std::string dpy = "DISPLAY=" + display_ + " ";
    std::string id;
    if (!eventually(
            [&] {
              host::headless::pump();
              id = runAndRead(dpy + "xdotool search --onlyvisible --name '^QEV$' 2>/dev/null");
              return !id.empty();
            },
            60000))
      return false;
    id = id.substr(0, id.find('\n'));
    const std::string info = runAndRead(dpy + "xwininfo -id " + id);
    auto field = [&](const char* name) {
      size_t at = info.find(name);
      return at == std::string::npos ? -1 : std::stoi(info.substr(at + std::string(name).size()));
    };
    x_ = field("Absolute upper-left X:");
    y_ = field("Absolute upper-left Y:");
    return x_ >= 0 && y_ >= 0;
  }
  // Runs an xdotool command line (window coordinates written as {x,y} are
  // made absolute) while the program's loop goes on.
  void xdo(const std::vector<std::string>& steps) {
    std::vector<std::string> args{"xdotool"};
    for (const std::string& s : steps) args.push_back(s);
    pid_t pid = spawn(args, {"DISPLAY=" + display_});
    ASSERT_GT(pid, 0);
    for (;;) {
      host::headless::pump();
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      usleep(2000);
    }
    pumpFor(150);
  }
  std::vector<std::string> moveTo(int x, int y) const {
    return {"mousemove", std::to_string(x_ + x), std::to_string(y_ + y)};
  }
  void click(int x, int y) {
    std::vector<std::string> s = moveTo(x, y);
    s.insert(s.end(), {"click", "1"});
    xdo(s);
  }
  // A drag in steps of `dx` pixels, `stepMs` apart, then a rest.
  void drag(int x, int y, int dx, int steps, int stepMs, int restMs) {
    std::vector<std::string> s = moveTo(x, y);
    s.insert(s.end(), {"mousedown", "1"});
    for (int i = 1; i <= steps; ++i) {
      s.insert(s.end(), {"sleep", std::to_string(stepMs / 1000.0)});
      std::vector<std::string> m = moveTo(x + dx * i, y);
      s.insert(s.end(), m.begin(), m.end());
    }
    s.insert(s.end(), {"sleep", std::to_string(restMs / 1000.0), "mouseup", "1"});
    xdo(s);
  }
  static void pumpFor(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      host::headless::pump();
      usleep(2000);
    }
  }
  static bool until(const std::function<bool()>& done, int ms = 30000) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      host::headless::pump();
      if (done()) return true;
      usleep(2000);
    }
    return done();
  }

 private:
  std::string display_;
  int x_ = -1, y_ = -1;
};

TPage* page(int n) { return TPageManager::getInstance()->getPage(n); }
// Page n is on top and takes input (its opening transition is over).
bool readyOnTop(int n) {
  TPageManager* manager = TPageManager::getInstance();
  return manager->pageOfWindow(TMainApplication::getInstance()->getWindowStack()->getTopWindow()) == n &&
         inputTaken();
}
CZimPoint originOf(int n, uint32_t id) {
  CZimPoint at(0, 0);
  if (TComponent* c = page(n)->getForm()->findComponentById(id)) c->getAbsolutePosition(at);
  return at;
}
CZimPoint centreOf(int n, uint32_t id) {
  TComponent* c = page(n)->getForm()->findComponentById(id);
  TRectangle r;
  c->getBounds(r);
  const CZimPoint at = originOf(n, id);
  return CZimPoint(at.x + r.getWidth() / 2, at.y + r.getHeight() / 2);
}

void runSeatsInTheWindow(const std::string& display) {
  qevtest::TempProgramFolder folder;
  ASSERT_EQ(folder.copyResources(), 24);
  folder.write("MESSGABOX_ID_INIT", "OK");
  ASSERT_TRUE(qevtest::startSdlHost(folder, display));
  TAppShell shell;
  ASSERT_EQ(shell.init(), 1);
  SeatsWindow window(display);
  ASSERT_TRUE(window.find());
  TMainApplication* app = TMainApplication::getInstance();
  // The start page has loaded its films; the booking is at its show.
  ASSERT_TRUE(SeatsWindow::until([] { return TDataStore::getInstance()->runningMovieCount > 0; }, 60000));
  SeatsWindow::pumpFor(1500);
  Booking::chooseShow(2);
  TDataStore::getInstance()->releaseConnection();
  ASSERT_NE(app->showPage(PAGE_RSV_COUNT, 1), 0);
  ASSERT_TRUE(SeatsWindow::until([] { return readyOnTop(PAGE_RSV_COUNT); }));
  auto* counts = dynamic_cast<TPageRsvCount*>(page(PAGE_RSV_COUNT));
  ASSERT_NE(counts, nullptr);

  // A slow drag of 70 pixels to the left turns the adult wheel to 2.
  const CZimPoint wheel = originOf(PAGE_RSV_COUNT, PageRsvCount::AdultWheel);
  window.drag(wheel.x + 146, wheel.y + 36, -10, 7, 40, 100);
  SeatsWindow::until([&] { return !counts->wheelMoving(0) && counts->wheelValue(0) != 1; });
  EXPECT_EQ(counts->wheelValue(0), 2);
  EXPECT_EQ(counts->digitX(0, 2), TPageRsvCount::kRestX);

  // Confirm: the seat map loads and the seat page opens.
  const CZimPoint confirm = centreOf(PAGE_RSV_COUNT, PageRsvCount::Confirm);
  window.click(confirm.x, confirm.y);
  ASSERT_TRUE(SeatsWindow::until([] { return page(PAGE_RSV_SEATSEL) != nullptr; }));
  auto* seats = dynamic_cast<TPageRsvSeatsel*>(page(PAGE_RSV_SEATSEL));
  ASSERT_TRUE(SeatsWindow::until([&] { return !seats->isBusy() && seats->overviewSeat(0, 0); }));
  ASSERT_TRUE(SeatsWindow::until([] { return readyOnTop(PAGE_RSV_SEATSEL); }));
  EXPECT_EQ(seats->getPersonCount(), 3);

  // A click on the hall opens the zoom view; three clicks choose seats.
  const CZimPoint grid = originOf(PAGE_RSV_SEATSEL, PageRsvSeatsel::SeatGrid);
  window.click(grid.x + 7, grid.y + 7);
  ASSERT_TRUE(SeatsWindow::until([&] { return seats->isZoomMode() && inputTaken(); }));
  const TSeatMap& m = TDataStore::getInstance()->seatMap;
  std::vector<std::string> chosen;
  for (int i = 2; i < 7 && chosen.size() < 3; ++i)
    for (int j = 0; j < 5 && chosen.size() < 3; ++j) {
      if (m.status[i][j] != 'Y') continue;
      const CZimPoint v = originOf(PAGE_RSV_SEATSEL, PageRsvSeatsel::ZoomView);
      window.click(v.x + 76 * j + 38, v.y + 72 * i + 36);
      chosen.push_back(m.codes[i][j]);
    }
  SeatsWindow::until([&] { return seats->chosenCodes() == chosen; });
  EXPECT_EQ(seats->chosenCodes(), chosen);
  const CZimPoint keep = centreOf(PAGE_RSV_SEATSEL, PageRsvSeatsel::KeepSeats);
  window.click(keep.x, keep.y);
  SeatsWindow::until([&] { return !seats->isZoomMode() && inputTaken(); });
  EXPECT_FALSE(seats->isZoomMode());
  const CZimPoint hold = centreOf(PAGE_RSV_SEATSEL, PageRsvSeatsel::Confirm);
  window.click(hold.x, hold.y);
  ASSERT_TRUE(SeatsWindow::until([] { return page(PAGE_RSV_PAY_INFO) != nullptr; }));
  const std::set<std::string> taken = Booking::takenSeats();
  for (const std::string& code : chosen) EXPECT_EQ(taken.count(code), 1u) << code;

  // Escape, the back key, leaves the summary (a plain form for now).
  window.xdo({"key", "Escape"});
  EXPECT_TRUE(SeatsWindow::until([] { return page(PAGE_RSV_PAY_INFO) == nullptr; }));
  shell.exit();
  host::shutdown();
}

TEST(SeatsWindowTest, CountsAndSeatsByRealInputUpToTheHold) {
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwininfo", "/usr/bin/python3"})
    if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
  qevtest::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.start("640x900x24", {"-wr"}));
  qevtest::TempProgramFolder standinFolder;
  setenv("QEV_PHONE_NUMBER", BookingState::kPhone, 1);
  datatest::StandIn standin(standinFolder.path(), false, BookingState::kToday);
  ASSERT_TRUE(standin.running());
  standin.pointClientHere();
  qevtest::runInChild([&] {
    qevtest::TestClock clock{{.year = 2027, .month = 12, .day = 30, .hour = 7, .minute = 0}};
    runSeatsInTheWindow(xvfb.display());
  });
  EXPECT_EQ(standin.deviations(), std::vector<std::string>{});
  datatest::StandIn::pointClientAway();
}

}  // namespace
}  // namespace pagestest
