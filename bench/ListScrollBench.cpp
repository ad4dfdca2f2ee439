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

}  // namespace

int main(int argc, char** argv) {
  qevbench::registerAtEveryLevel("BM_ScrollFilmListOneRow", scrollFilmListOneRow);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
