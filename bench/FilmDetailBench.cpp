// The film detail page's two heavy moments, on the whole client running
// headless with the built resource files, each against copying two full
// 480 x 800 frames with memcpy in the same run (what any composition of two
// frames must at least move):
// - the slide to the next film: the mean time of one step of the panels'
//   push between its first and its last (as the transitions bench measures
//   the steps of a running transition); the first step, which also paints
//   the window without the panels once, is first_step_us, and the last,
//   which paints the whole window again, last_step_us;
// - the full-screen poster: opening it and painting the screen, with the
//   poster decoded already (opened before); opening one that is decoded on
//   the way (480 x 693 from its file) is decode_open_us.
// Figures: both times (medians of the alternating rounds), times_copy =
// ours / copy (the goal is at most 2) and ratio = copy / ours, its least,
// median and most round; at the vector level the processor has.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "app/data/TDataStore.h"
#include "app/data/TDataText.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "app/pages/browsing/TPageMovieInfo.h"
#include "app/pages/browsing/TPageMovieInfoDetail.h"
#include "app/pages/spine/TPageNumber.h"
#include "base/TEvent.h"
#include "base/TRectangle.h"
#include "graphics/CZimGraphics.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/PngDump.h"
#include "host/Settings.h"
#include "ids/PageMovieInfoDetail.h"
#include "shell/TAppShell.h"
#include "support/TempProgramFolder.h"
#include "ui/TAnimationManager.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

#include "BenchSupport.h"

namespace {

constexpr int W = 480, H = 800;

using qevbench::batch;

// The client with two running films (posters 200 x 286) and its detail
// page open on the first.
struct Client {
  Client() {
    if (folder.copyResources() < 24) return;
    folder.write("MESSGABOX_ID_INIT", "OK");
    folder.write("settings.ini",
                 "backend = headless\nlog = 0\nmovie_host = 127.0.0.1:9\nreserve_host = 127.0.0.1:9\n"
                 "poster_host = 127.0.0.1:9\n");
    host::reloadSettings();
    if (!host::initialize() || shell.init() != 1) return;
    started = true;
    host::headless::pump();
    TDataStore* store = TDataStore::getInstance();
    store->releaseConnection();
    if (auto* start = dynamic_cast<TPageMovieInfo*>(TPageManager::getInstance()->getPage(PAGE_MOVIE_INFO)))
      start->stopBusy();
    auto* rows = static_cast<TMovieDetailRow*>(std::calloc(3, sizeof(TMovieDetailRow)));
    const char* codes[] = {"B1", "B2"};
    std::vector<uint16_t> pixels(200 * 286);
    for (int i = 0; i < 2; ++i) {
      rows[i].MovieIdx = TDataText::copy(codes[i]);
      rows[i].GroupTitle = TDataText::copy("Film");
      rows[i].Synopsis = TDataText::copy("A synopsis of a few words.");
      rows[i].AverageSpoint = TDataText::copy("8");
      for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<uint16_t>(p * (7 + i));
      host::writePng565(folder.path() + "PosterImage/" + codes[i] + ".gif", pixels.data(), 200, 286, 200);
    }
    store->setMovieList(0, nullptr, 0, rows, 2);
    store->detailListKind = 0;
    store->detailIndex = 0;
    TPageManager::getInstance()->setPauseMs(0);
    TMainApplication::getInstance()->showPage(PAGE_MOVIE_INFO_DETAIL, 1);
    settle(1000);
    page = dynamic_cast<TPageMovieInfoDetail*>(TPageManager::getInstance()->getPage(PAGE_MOVIE_INFO_DETAIL));
    stack = TMainApplication::getInstance()->getWindowStack();
    manager = page ? dynamic_cast<TAnimationManager*>(page->getForm()->getAnimationManager()) : nullptr;
    ok = page && stack && manager && page->getIndex() == 0;
  }
  ~Client() {
    if (started) shell.exit();
    host::shutdown();
  }
  static void settle(int ms) {
    for (int t = 0; t < ms; t += 10) {
      host::headless::advance(10);
      host::headless::pump();
    }
  }
  qevtest::TempProgramFolder folder;
  TAppShell shell;
  TPageMovieInfoDetail* page = nullptr;
  TWindowStack* stack = nullptr;
  TAnimationManager* manager = nullptr;
  bool started = false;
  bool ok = false;
};

// Copying two full frames: the peer of every figure here.
struct TwoFrames {
  TwoFrames() : from(static_cast<size_t>(W) * H), a(from.size()), b(from.size()) {
    for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint16_t>(i * 7);
  }
  void copy() {
    std::memcpy(a.data(), from.data(), from.size() * sizeof(uint16_t));
    std::memcpy(b.data(), from.data(), from.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
  std::vector<uint16_t> from, a, b;
};

void report(benchmark::State& state, const qevbench::Runs& runs) {
  qevbench::report(state, runs, 0.5, TRgb565::vectorLevel());
  state.counters["times_copy"] = qevbench::median(runs.ours) / qevbench::median(runs.peer);
}

void BM_DetailSlideStep(benchmark::State& state) {
  Client client;
  if (!client.ok) {
    state.SkipWithError("the headless client did not open the detail page");
    return;
  }
  TwoFrames frames;
  qevbench::Runs runs;
  double firstStep = 1e30, lastStep = 1e30;
  for (auto _ : state) {
    for (int round = 0; round < 7; ++round) {
      // Whole slides, there and back: the mean of their steps.
      double spent = 0, first = 0, last = 0;
      int steps = 0, slides = 0;
      for (int slide = 0; slide < 6; ++slide) {
        if (client.page->getIndex() == 0) client.page->showNext();
        else client.page->showPrevious();
        if (!client.page->isSliding()) {
          state.SkipWithError("the slide did not start");
          return;
        }
        std::vector<double> times;
        while (client.page->isSliding() && times.size() < 1000)
          times.push_back(batch(1, [&] { client.manager->onTimer(nullptr); }));
        host::headless::pump();
        if (times.size() < 3) {
          state.SkipWithError("the slide ran fewer than three steps");
          return;
        }
        first += times.front();
        last += times.back();
        for (size_t k = 1; k + 1 < times.size(); ++k) spent += times[k];
        steps += static_cast<int>(times.size()) - 2;
        ++slides;
      }
      runs.ours.push_back(spent / steps);
      firstStep = std::min(firstStep, first / slides);
      lastStep = std::min(lastStep, last / slides);
      runs.peer.push_back(batch(45, [&] { frames.copy(); }) / 45);
    }
  }
  report(state, runs);
  state.counters["first_step_us"] = firstStep * 1e6;
  state.counters["last_step_us"] = lastStep * 1e6;
}
BENCHMARK(BM_DetailSlideStep)->Iterations(1);

void BM_DetailFullPosterOpen(benchmark::State& state) {
  Client client;
  if (!client.ok) {
    state.SkipWithError("the headless client did not open the detail page");
    return;
  }
  TComponent* view = client.page->find(PageMovieInfoDetail::FullView);
  TwoFrames frames;
  const TRectangle screen(0, 0, W, H);
  auto close = [&] {
    TEvent select;
    select.setComponentEvent(view, 1, 0);
    client.page->getForm()->handleEvent(select);
  };
  auto openAndPaint = [&](const char* code) {
    client.page->showFullPoster(code);
    client.stack->paint(screen, false, false);
    benchmark::DoNotOptimize(client.stack->getGraphics()->lockBuffer());
    close();
  };
  client.page->showFullPoster("B1");
  if (!view || !view->isVisible()) {
    state.SkipWithError("the poster did not open");
    return;
  }
  close();
  int turn = 0;
  qevbench::Runs runs;
  double decoding = 1e30;
  for (auto _ : state) {
    for (int round = 0; round < 7; ++round) {
      runs.ours.push_back(batch(10, [&] { openAndPaint("B1"); }) / 10);
      // Two posters in turn: each open decodes its poster.
      decoding = std::min(decoding, batch(10, [&] { openAndPaint(++turn % 2 ? "B2" : "B1"); }) / 10);
      runs.peer.push_back(batch(45, [&] { frames.copy(); }) / 45);
    }
  }
  report(state, runs);
  state.counters["decode_open_us"] = decoding * 1e6;
}
BENCHMARK(BM_DetailFullPosterOpen)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
