// One frame of the poster carousel during a glide (five perspective slots
// with reflections and shades, and the poster entering from the left, into
// the 800 x 480 landscape frame), against copying one full 800 x 480 frame
// with memcpy in the same run. The frame is first checked pixel for pixel
// against the carousel tests' reference picture of the same scene.
// Alternating runs at every vector level the processor has. Figures: both
// median times, the ratio copy / frame (median, least, most; the goal is at
// least 0.4, a frame at most 2.5 copies, where the vectors are), where the
// time goes (the
// shades, and the rest: scaling and writing the posters with their mirror
// rows and the stage around them; for scale, the whole stage copied alone),
// times_copy = frame / copy, and below_ratio: the frame at the level below
// / the frame at this level, with the form of the carousel's path (form).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "HeadlessFramework.h"
#include "app/pages/spine/TAppResources.h"
#include "app/pages/spine/TCoverFlow.h"
#include "graphics/CZimGraphics.h"
#include "base/CZimPoint.h"
#include "graphics/TImage.h"
#include "graphics/TRgb565.h"
#include "host/Headless.h"
#include "support/CarouselScene.h"
#include "ui/TWindowStack.h"

namespace {

constexpr int W = 800, H = 480;

// The framework on the headless host, the screen turned to landscape, the
// wall clock pinned.
struct Framework : bench::HeadlessFramework {
  Framework() : HeadlessFramework(u"WIDEBENCH") {
    if (!ok) return;
    host::headless::setClock({.year = 2027, .month = 3, .day = 1, .hour = 12});
    CZimGraphics::setRotateGraphics(true, false);
  }
  ~Framework() {
    if (!ok) return;
    CZimGraphics::setRotateGraphics(false, false);
    host::headless::clearClock();
    TAppResources::destroyInstance();
  }
};

// The reference picture as RGB565 (the expansion of 5 and 6 bits to 8 that
// the pictures use comes back exactly by dropping the low bits).
bool matchesReference(const uint16_t* frame, std::string& why) {
  const std::string path = std::string(QEV_SOURCE_DIR) + "/tests/golden/carousel_glide_800x480.png";
  TRef held(TImage::createImage(TString(path.c_str())));
  auto* reference = held.as<TImage>();
  if (!reference || reference->getWidth() != W || reference->getHeight() != H || !reference->getPixels()) {
    why = "cannot read " + path;
    return false;
  }
  const uint16_t* expected = reference->getPixels();
  for (int i = 0; i < W * H; ++i) {
    if (expected[i] != frame[i]) {
      why = "the frame differs from the reference at (" + std::to_string(i % W) + ", " + std::to_string(i / W) + ")";
      return false;
    }
  }
  return true;
}

void carouselGlideFrame(benchmark::State& state, int level) {
  Framework framework;
  if (!framework.ok) {
    qevbench::skip(state, "the headless framework did not start");
    return;
  }
  qevbench::Runs runs;
  double stageOnly = 1e30, shadesOnly = 1e30;
  {
    TWindowStack stack;
    qevtest::CarouselScene scene(&stack, 8);
    scene.toMidGlide();
    TCoverFlow* flow = scene.flow();
    std::string why;
    if (!flow->isMoving() || flow->getPhase() != 4 || !matchesReference(scene.frame(), why)) {
      qevbench::skip(state, "not the reference scene: " + why);
      return;
    }
    // The glide stands still while it is measured.
    flow->stop();
    CZimGraphics* screen = stack.getGraphics();
    auto ours = [&] {
      flow->paint(screen);
      benchmark::DoNotOptimize(screen->lockBuffer());
    };
    // Three copies a call, so that both sides' batches take about as long.
    qevbench::FrameCopies copies(W, H, 3);
    for (auto _ : state) runs = qevbench::alternate(50, ours, copies);
    copies.perCopy(runs);
    qevbench::reportBelow(state, level, TRgb565::formOf(TRgb565::PATH_CAROUSEL), 50, ours);
    // Where the time goes: the shades laid over the five reflections and the
    // entering poster's; the rest is the posters and the stage around them.
    // For scale, the whole 800 x 320 stage copied alone.
    std::vector<uint16_t> stage(static_cast<size_t>(W) * 320, 0xFFFF);
    const TCoverFlow::Target target{screen->lockBuffer(), W, H};
    auto stageCopy = [&] {
      TCoverFlow::blit(stage.data(), 0, 0, W, target, 0, 60, W, 320);
      benchmark::DoNotOptimize(target.pixels);
    };
    auto shades = [&] {
      for (int k = 0; k < TCoverFlow::kSlots; ++k) {
        const TRectangle r = flow->reflectionRect(k);
        flow->drawShade(screen, target, r.getX(), 60 + r.getY(), r.getWidth(), r.getHeight());
      }
      const TRectangle entering = TCoverFlow::slotGeometry(5, 4);
      flow->drawShade(screen, target, 0, 60 + entering.getBottom(), entering.getWidth() + entering.getX(), 48);
      benchmark::DoNotOptimize(target.pixels);
    };
    // The best of many short rounds: the machine may be busy with others.
    for (int round = 0; round < qevbench::kRuns; ++round) {
      stageOnly = std::min(stageOnly, qevbench::batch(50, stageCopy) / 50);
      shadesOnly = std::min(shadesOnly, qevbench::batch(50, shades) / 50);
    }
    // The measured frame is still the reference one.
    ours();
    if (!matchesReference(screen->lockBuffer(), why)) {
      qevbench::skip(state, "the measured frame changed: " + why);
      return;
    }
  }
  // The goal: a frame costs at most 2.5 frame copies, where the vectors are.
  const double goal = level >= TRgb565::VECTOR_AVX2 ? 0.4 : 0;
  qevbench::report(state, runs, goal, level);
  const double frame = qevbench::median(runs.ours);
  state.counters["times_copy"] = frame / qevbench::median(runs.peer);
  state.counters["whole_stage_us"] = stageOnly * 1e6;
  state.counters["shades_us"] = shadesOnly * 1e6;
  state.counters["posters_and_stage_us"] = std::max(0.0, frame - shadesOnly) * 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qevbench::registerAtEveryLevel("BM_CarouselGlideFrame", carouselGlideFrame);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
