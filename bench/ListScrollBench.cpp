// Scrolling a 200-row list of the start page's kind (poster, two text
// lines, separator) by one row and painting the whole 480 x 800 screen with
// the real skin, against copying one full frame with memcpy in alternating
// runs, at every vector level the processor has. Figures: both times, the
// same screen without the list (frame_only_us), times_copy = scroll step /
// copy (the goal: at most 4 at AVX-512, 6 at AVX2), ratio = copy / step and
// below_ratio: the step at the level below / the step at this level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/CZimGraphics.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TWindowStack.h"
#include "uiset/FilmRows.h"
#include "widgets/TFrame.h"

#include "BenchSupport.h"
#include "HeadlessFramework.h"

namespace {

constexpr int W = 480, H = 800;
constexpr int kRows = 200, kRowHeight = 84;

void scrollFilmListOneRow(benchmark::State& state, int level) {
  bench::HeadlessFramework framework(u"LISTBENCH");
  if (!framework.ok) {
    state.SkipWithError("the headless framework did not start");
    return;
  }
  qevbench::Runs runs;
  double frameOnly = 1e30;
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
    // Ten copies a call, so that both sides' batches take about as long.
    qevbench::FrameCopies copies(W, H, 10);
    for (auto _ : state) runs = qevbench::alternate(20, ours, copies);
    copies.perCopy(runs);
    // The paint's hot paths are the row blends and the text.
    qevbench::reportBelow(state, level, TRgb565::formOf(TRgb565::PATH_BLEND), 20, ours);
    // Where the time goes: the same screen with the list hidden.
    list->setVisible(false);
    auto bare = [&] {
      stack.paint(screen, false, false);
      benchmark::DoNotOptimize(stack.getGraphics()->lockBuffer());
    };
    for (int round = 0; round < 7; ++round) frameOnly = std::min(frameOnly, qevbench::batch(20, bare) / 20);
    stack.removeAllWindows();
  }
  const double goal = level >= TRgb565::VECTOR_AVX512 ? 1.0 / 4 : level >= TRgb565::VECTOR_AVX2 ? 1.0 / 6 : 0;
  qevbench::report(state, runs, goal, level);
  state.counters["frame_only_us"] = frameOnly * 1e6;
  state.counters["times_copy"] = qevbench::median(runs.ours) / qevbench::median(runs.peer);
}

// The same step at 50, 500 and 5000 rows, the sizes in turn in each run
// beside the frame copy: a step paints only the rows in view, so its cost
// stays flat however long the list (the goals: within 1.2 x from the least
// to the most, and at most 6 x a frame copy at every size at AVX2).
constexpr int kSizes[] = {50, 500, 5000};

void scrollFilmListSizes(benchmark::State& state, int level) {
  bench::HeadlessFramework framework(u"LISTSIZES");
  if (!framework.ok) {
    state.SkipWithError("the headless framework did not start");
    return;
  }
  constexpr int n = sizeof kSizes / sizeof *kSizes;
  std::vector<std::vector<double>> steps(n);
  std::vector<double> copies, flat, worst;
  {
    TWindowStack stack;
    auto* frame = new TFrame();
    TRef hold(frame);
    frame->setTitle(filmlist::cp("현재 상영작"));
    frame->setUsesSoftkeyPane(true);
    std::vector<TRef> lists;
    for (int rows : kSizes) lists.emplace_back(filmlist::filmList(rows, TRectangle(0, 0, W, 664)));
    stack.pushWindow(frame, nullptr);
    stack.getSoftkeyPane()->setTexts(filmlist::cp("메뉴"), filmlist::cp("선택"), filmlist::cp("닫기"));
    TRectangle screen;
    stack.getScreenRect(screen);
    // The list of a size shown, laid out and painted once (not timed).
    TList* shown = nullptr;
    auto show = [&](int k) {
      if (shown) frame->removeChild(shown);
      shown = lists[static_cast<size_t>(k)].as<TList>();
      frame->add(shown);
      shown->setScrollPosition(CZimPoint(0, 0));
      stack.paint(screen, false, false);
    };
    int y = 0, last = 0;
    auto step = [&] {
      y = y + kRowHeight > last ? 0 : y + kRowHeight;
      shown->setScrollPosition(CZimPoint(0, y));
      stack.paint(screen, false, false);
      benchmark::DoNotOptimize(stack.getGraphics()->lockBuffer());
    };
    qevbench::FrameCopies copy(W, H, 10);
    for (auto _ : state) {
      for (int run = 0; run < qevbench::kRuns; ++run) {
        double least = 1e30, most = 0, copyBest = 1e30;
        double best[n];
        std::fill(best, best + n, 1e30);
        // The sizes' batches in turn, each size's best of six, so that a
        // change of the processor's speed within a run reaches every size
        // alike; the copy's batches between them, which of them first
        // alternating from run to run.
        for (int b = 0; b < 6; ++b) {
          for (int k = 0; k < n; ++k) {
            show(k);
            y = 0;
            last = kSizes[k] * kRowHeight - 664;
            if ((run + b) % 2) copyBest = std::min(copyBest, qevbench::batch(2, copy) / (2 * copy.count));
            best[k] = std::min(best[k], qevbench::batch(20, step) / 20);
            if ((run + b) % 2 == 0) copyBest = std::min(copyBest, qevbench::batch(2, copy) / (2 * copy.count));
          }
        }
        for (int k = 0; k < n; ++k) {
          steps[static_cast<size_t>(k)].push_back(best[k]);
          least = std::min(least, best[k]);
          most = std::max(most, best[k]);
        }
        copies.push_back(copyBest);
        flat.push_back(least / most);
        worst.push_back(copyBest / most);
      }
    }
    if (shown) frame->removeChild(shown);
    stack.removeAllWindows();
  }
  for (int k = 0; k < n; ++k) {
    const std::string rows = std::to_string(kSizes[k]);
    state.counters["step_us_" + rows] = qevbench::median(steps[static_cast<size_t>(k)]) * 1e6;
    state.counters["times_copy_" + rows] = qevbench::median(steps[static_cast<size_t>(k)]) / qevbench::median(copies);
  }
  state.counters["copy_us"] = qevbench::median(copies) * 1e6;
  // flat_ratio: the least step over the most; ratio: the copy over the most
  // costly step (at most 6 x: at least 1/6, at AVX2).
  qevbench::reportRatios(state, flat, 1 / 1.2, "flat_");
  qevbench::reportRatios(state, worst, level == TRgb565::VECTOR_AVX2 ? 1.0 / 6 : 0);
  qevbench::reportContext(state, level, qevbench::kRuns);
}

}  // namespace

int main(int argc, char** argv) {
  qevbench::registerAtEveryLevel("BM_ScrollFilmListOneRow", scrollFilmListOneRow);
  qevbench::registerAtEveryLevel("BM_ScrollFilmListSizes", scrollFilmListSizes);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
