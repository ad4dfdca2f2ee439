// Scrolling a 200-row list of the start page's kind (poster, two text
// lines, separator) by one row and painting the whole 480 x 800 screen with
// the real skin, against copying one full frame with memcpy in the same run.
// Figures: both times, the same screen without the list (frame_only_us),
// times_copy = scroll step / copy (the goal is at most
// 4) and ratio = copy / step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "HeadlessFramework.h"
#include "graphics/CZimGraphics.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindowStack.h"
#include "uiset/FilmRows.h"
#include "widgets/TFrame.h"

namespace {

constexpr int W = 480, H = 800;
constexpr int kRows = 200, kRowHeight = 84;

double batch(int reps, const std::function<void()>& fn) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScrollFilmListOneRow(benchmark::State& state) {
  bench::HeadlessFramework framework(u"LISTBENCH");
  if (!framework.ok) {
    state.SkipWithError("the headless framework did not start");
    return;
  }
  double best = 1e30, bestPeer = 1e30, frameOnly = 1e30;
  {
    TWindowStack stack;
    auto* frame = new TFrame();
    TRef hold(frame);
    frame->setTitle(filmlist::cp("현재 상영작"));
    frame->setUsesSoftkeyPane(true);
    TList* list = filmlist::filmList(kRows, TRectangle(0, 0, W, 664));
    frame->add(list);
    stack.pushWindow(frame, nullptr);
    stack.getSoftkeyPane()->setTexts(filmlist::cp("메뉴"), filmlist::cp("선택"), filmlist::cp("닫기"));
    TRectangle screen;
    stack.getScreenRect(screen);
    stack.paint(screen, false, false);
    const int last = kRows * kRowHeight - 664;
    int y = 0;
    auto ours = [&] {
      y = y + kRowHeight > last ? 0 : y + kRowHeight;
      list->setScrollPosition(CZimPoint(0, y));
      stack.paint(screen, false, false);
      benchmark::DoNotOptimize(stack.getGraphics()->lockBuffer());
    };
    std::vector<uint16_t> from(static_cast<size_t>(W) * H), to(from.size());
    for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint16_t>(i * 7);
    auto peer = [&] {
      std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
      benchmark::DoNotOptimize(to.data());
    };
    for (auto _ : state) {
      for (int round = 0; round < 7; ++round) {
        best = std::min(best, batch(20, ours) / 20);
        bestPeer = std::min(bestPeer, batch(200, peer) / 200);
      }
    }
    // Where the time goes: the same screen with the list hidden.
    list->setVisible(false);
    auto bare = [&] {
      stack.paint(screen, false, false);
      benchmark::DoNotOptimize(stack.getGraphics()->lockBuffer());
    };
    for (int round = 0; round < 7; ++round) frameOnly = std::min(frameOnly, batch(20, bare) / 20);
    stack.removeAllWindows();
  }
  state.counters["ours_us"] = best * 1e6;
  state.counters["peer_us"] = bestPeer * 1e6;
  state.counters["frame_only_us"] = frameOnly * 1e6;
  state.counters["ratio"] = bestPeer / best;
  state.counters["times_copy"] = best / bestPeer;
}
BENCHMARK(BM_ScrollFilmListOneRow)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
