// The booking pages' animated steps against copying one full 480 x 800 frame
// with memcpy in the same run, the client running whole on the headless host
// with its built resource files:
//  - the zoom view of a full 25 x 99 hall dragged by 16 pixels: one stylus
//    move routed through the page, which moves the view, and the frame it
//    needs painted, as the window procedure does (goal: at most 2.5;
//    screen_us is the whole screen painted after such a move);
//  - one stylus move on the timetable's date strip, routed and painted as the
//    window procedure does (goal: at most 2);
//  - one stylus move on a count wheel, the same way (goal: at most 2).
// Figures: ours_us, peer_us, times_copy = ours / peer and ratio = peer / ours
// as the median of alternating runs (BenchSupport.h), ratio with its least
// and most run, at the vector level in force.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/data/TBookingReader.h"
#include "app/data/TDataStore.h"
#include "app/data/TRequestType.h"
#include "app/pages/spine/PageTable.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "app/pages/booking/TPageRsvDateTime.h"
#include "app/pages/booking/TPageRsvSeatsel.h"
#include "base/TRectangle.h"
#include "graphics/CZimGraphics.h"
#include "graphics/TRgb565.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "ids/PageRsvCount.h"
#include "ids/PageRsvDateTime.h"
#include "ids/PageRsvSeatsel.h"
#include "shell/TAppShell.h"
#include "support/TempProgramFolder.h"
#include "ui/TComponent.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {

constexpr int W = 480, H = 800;
// Rounds of 20 steps and of 200 copies, taken turn about; the best of each counts.
const int kRounds = std::getenv("QEV_BENCH_ROUNDS") ? std::atoi(std::getenv("QEV_BENCH_ROUNDS")) : 7;

double batch(int reps, const std::function<void()>& fn) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The start page as a plain form (no film load, no service); every other
// page as the client makes it.
TPage* makePage(int n) { return n == PAGE_MOVIE_INFO ? new TPage() : pageLine(n)->make(); }

// The client on the headless host.
struct Client {
  Client() {
    TPageManager::setPageFactory(&makePage);
    if (folder.copyResources() != 24) return;
    folder.write("MESSGABOX_ID_INIT", "OK");
    folder.write("settings.ini",
                 "backend = headless\nlog = 0\nmovie_host = 127.0.0.1:9\nreserve_host = 127.0.0.1:9\n");
    host::reloadSettings();
    ok = host::initialize() && shell.init() == 1;
    if (!ok) return;
    TPageManager::getInstance()->setPauseMs(0);
    run(3000);
  }
  ~Client() {
    if (ok) shell.exit();
    TPageManager::setPageFactory(nullptr);
    host::shutdown();
  }
  static void run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      host::headless::advance(10);
      host::headless::pump();
    }
  }
  static TPage* page(int n) { return TPageManager::getInstance()->getPage(n); }
  static CZimPoint originOf(int n, uint32_t id) {
    CZimPoint at(0, 0);
    if (TComponent* c = page(n)->getForm()->findComponentById(id)) c->getAbsolutePosition(at);
    return at;
  }
  qevtest::TempProgramFolder folder;
  TAppShell shell;
  bool ok = false;
};

// One stylus move (routed and painted) against the full-frame copy in
// alternating runs: the medians, and the ratio of each run (goal: the move
// takes at most `most` copies).
void measureSteps(benchmark::State& state, const std::function<void()>& step, double most = 2) {
  qevbench::FrameCopies copies(W, H, 2);
  qevbench::Runs runs;
  for (auto _ : state) runs = qevbench::alternate(20, step, copies);
  copies.perCopy(runs);
  qevbench::report(state, runs, 1 / most, TRgb565::vectorLevel());
  state.counters["times_copy"] = qevbench::median(runs.ours) / qevbench::median(runs.peer);
}

void BM_ZoomViewOfAFullHallOneFrame(benchmark::State& state) {
  Client client;
  if (!client.ok) {
    state.SkipWithError("the client did not start");
    return;
  }
  TDataStore* store = TDataStore::getInstance();
  store->setAdultCount("2");
  store->setKidCount("0");
  TMainApplication::getInstance()->showPage(PAGE_RSV_SEATSEL, 1);
  Client::run(1000);
  auto* seats = dynamic_cast<TPageRsvSeatsel*>(Client::page(PAGE_RSV_SEATSEL));
  if (!seats) {
    state.SkipWithError("the seat page did not open");
    return;
  }
  // The full hall as the seat-map reply gives it.
  std::string xml = "<NumOfRows>25</NumOfRows><NumOfColumns>99</NumOfColumns>";
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 99; ++c) {
      char code[8];
      std::snprintf(code, sizeof code, "%c%02d", 'A' + r, c + 1);
      xml += "<CSeat><Row>" + std::to_string(r + 1) + "</Row><Column>" + std::to_string(c + 1) + "</Column><SeatCd>" +
             code + "</SeatCd><Available>" + ((r * 99 + c) % 5 ? "true" : "false") + "</Available></CSeat>";
    }
  TSeatMap map{};
  TBookingReader::readSeatMap(xml.data(), xml.size(), map);
  store->setSeatMap(map);
  seats->onRequestComplete(REQ_SEAT_MAP, 100);
  // A short stroke on the middle of the hall opens the zoom view.
  const CZimPoint grid = Client::originOf(PAGE_RSV_SEATSEL, PageRsvSeatsel::SeatGrid);
  const int x = 240, y = grid.y + 16 * 12 + 7;
  host::headless::stylusDown(x, y);
  host::headless::pump();
  host::headless::stylusUp(x, y);
  host::headless::pump();
  if (!seats->isZoomMode() || seats->getZoomWidth() != 99 * 76) {
    state.SkipWithError("the zoom view did not open");
    return;
  }
  // A drag on the zoom view: each move of 16 pixels (to and fro) moves the
  // view through the page; the frame it needs is then painted again.
  TWindowStack* stack = TMainApplication::getInstance()->getWindowStack();
  TRectangle screen;
  stack->getScreenRect(screen);
  const int px = 240, py = 400;
  host::headless::stylusDown(px, py);
  host::headless::pump();
  int step = 0;
  auto dragStep = [&] {
    step = (step + 1) % 2;
    host::headless::stylusMove(px + (step ? 16 : 0), py + (step ? 16 : 0));
    host::headless::pump();
  };
  measureSteps(state, dragStep, 2.5);
  // The whole screen, for comparison.
  double whole = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    double total = 0;
    for (int i = 0; i < 20; ++i) {
      dragStep();
      total += batch(1, [&] { stack->paint(screen, false, false); });
    }
    whole = std::min(whole, total / 20);
  }
  state.counters["screen_us"] = whole * 1e6;
  host::headless::stylusUp(px, py);
  host::headless::pump();
}
BENCHMARK(BM_ZoomViewOfAFullHallOneFrame)->Iterations(1);

void BM_TimetableStripDragStep(benchmark::State& state) {
  Client client;
  if (!client.ok) {
    state.SkipWithError("the client did not start");
    return;
  }
  TDataStore* store = TDataStore::getInstance();
  std::string body = "<PlayYYYYMMDD>";
  for (int d = 1; d <= 14; ++d) body += "<string>202801" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "</string>";
  body += "</PlayYYYYMMDD>";
  store->setCompletionTarget(nullptr);
  store->onReply(REQ_ALL_SCHEDULES, 100, body.data(), static_cast<int>(body.size()));
  TMainApplication::getInstance()->showPage(PAGE_RSV_DATE_TIME, 1);
  Client::run(1000);
  auto* timetable = dynamic_cast<TPageRsvDateTime*>(Client::page(PAGE_RSV_DATE_TIME));
  if (!timetable || timetable->getDateCount() != 14) {
    state.SkipWithError("the timetable did not open with its dates");
    return;
  }
  // Pressed in the gap below the chosen date, so that no label takes the pen.
  const CZimPoint strip = Client::originOf(PAGE_RSV_DATE_TIME, PageRsvDateTime::DateStrip);
  const int x = strip.x + 195, y = strip.y + 112 + 56 + 3;
  host::headless::stylusDown(x, y);
  host::headless::pump();
  int step = 0;
  measureSteps(state, [&] {
    // Up and down by 6 pixels a move, the clock standing still.
    step = (step + 1) % 20;
    host::headless::stylusMove(x, y - 6 * (step < 10 ? step : 20 - step));
    host::headless::pump();
  });
  host::headless::stylusUp(x, y);
  host::headless::pump();
}
BENCHMARK(BM_TimetableStripDragStep)->Iterations(1);

void BM_CountWheelDragStep(benchmark::State& state) {
  Client client;
  if (!client.ok) {
    state.SkipWithError("the client did not start");
    return;
  }
  TDataStore::getInstance()->setUnitPrices(9000, 7000);
  TMainApplication::getInstance()->showPage(PAGE_RSV_COUNT, 1);
  Client::run(1000);
  if (!Client::page(PAGE_RSV_COUNT)) {
    state.SkipWithError("the count page did not open");
    return;
  }
  const CZimPoint wheel = Client::originOf(PAGE_RSV_COUNT, PageRsvCount::AdultWheel);
  const int x = wheel.x + 146, y = wheel.y + 36;
  host::headless::stylusDown(x, y);
  host::headless::pump();
  int at = x;
  measureSteps(state, [&] {
    // Left by 8 pixels a move: the wheel turns on and wraps.
    at -= 8;
    if (at < wheel.x) {
      at = x;
      host::headless::stylusUp(at, y);
      host::headless::stylusDown(at, y);
    }
    host::headless::stylusMove(at, y);
    host::headless::pump();
  });
  host::headless::stylusUp(at, y);
  host::headless::pump();
}
BENCHMARK(BM_CountWheelDragStep)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
