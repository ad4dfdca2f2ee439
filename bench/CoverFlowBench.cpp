// One frame of the poster carousel during a glide (five perspective slots
// with reflections and shades, and the poster entering from the left, into
// the 800 x 480 landscape frame), against copying one full 800 x 480 frame
// with memcpy in the same run. The frame is first checked pixel for pixel
// against the carousel tests' reference picture of the same scene.
// Figures: both times, where the time goes (the shades, and the rest:
// scaling and writing the posters with their mirror rows and the stage
// around them; for scale, the whole stage copied alone), times_copy =
// frame / copy (the goal is at most 3) and ratio = copy / frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessFramework.h"
#include "app/pages/TAppResources.h"
#include "app/pages/TCoverFlow.h"
#include "graphics/CZimGraphics.h"
#include "base/CZimPoint.h"
#include "graphics/TImage.h"
#include "host/Headless.h"
#include "ids/CommonResource.h"
#include "support/CarouselScene.h"
#include "ui/TWindowStack.h"

namespace {

constexpr int W = 800, H = 480;

double batch(int reps, const std::function<void()>& fn) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

void BM_CarouselGlideFrame(benchmark::State& state) {
  Framework framework;
  if (!framework.ok) {
    state.SkipWithError("the headless framework did not start");
    return;
  }
  double best = 1e30, bestPeer = 1e30, stageOnly = 1e30, shadesOnly = 1e30;
  {
    TWindowStack stack;
    qevtest::CarouselScene scene(&stack, 8);
    scene.toMidGlide();
    TCoverFlow* flow = scene.flow();
    std::string why;
    if (!flow->isMoving() || flow->getPhase() != 4 || !matchesReference(scene.frame(), why)) {
      state.SkipWithError(("not the reference scene: " + why).c_str());
      return;
    }
    // The glide stands still while it is measured.
    flow->stop();
    CZimGraphics* screen = stack.getGraphics();
    auto ours = [&] {
      flow->paint(screen);
      benchmark::DoNotOptimize(screen->lockBuffer());
    };
    std::vector<uint16_t> from(static_cast<size_t>(W) * H), to(from.size());
    for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint16_t>(i * 7);
    auto peer = [&] {
      std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
      benchmark::DoNotOptimize(to.data());
    };
    // Where the time goes: the shades laid over the five reflections and the
    // entering poster's; the rest is the posters and the stage around them.
    // For scale, the whole 800 x 320 stage copied alone.
    std::vector<uint16_t> stage(static_cast<size_t>(W) * 320, 0xFFFF);
    const TCoverFlow::Target target{screen->lockBuffer(), W, H};
    auto stageCopy = [&] {
      TCoverFlow::blit(stage.data(), 0, 0, W, target, 0, 60, W, 320);
      benchmark::DoNotOptimize(target.pixels);
    };
    TRef shade(TAppResources::getInstance()->getImage(CommonResource::ReflectionShade, 0));
    auto shades = [&] {
      for (int k = 0; k < TCoverFlow::kSlots; ++k) {
        const TRectangle r = flow->reflectionRect(k);
        screen->drawImageRect(CZimPoint(r.getX(), 60 + r.getY()), shade.as<TImage>(),
                              TRectangle(0, 0, r.getWidth(), r.getHeight()), 0, false);
      }
      const TRectangle entering = TCoverFlow::slotGeometry(5, 4);
      screen->drawImageRect(CZimPoint(0, 60 + entering.getBottom()), shade.as<TImage>(),
                            TRectangle(0, 0, entering.getWidth() + entering.getX(), 48), 0, false);
      benchmark::DoNotOptimize(target.pixels);
    };
    // The best of many short rounds: the machine may be busy with others.
    for (auto _ : state) {
      for (int round = 0; round < 15; ++round) {
        best = std::min(best, batch(50, ours) / 50);
        bestPeer = std::min(bestPeer, batch(200, peer) / 200);
        stageOnly = std::min(stageOnly, batch(50, stageCopy) / 50);
        shadesOnly = std::min(shadesOnly, batch(50, shades) / 50);
      }
    }
    // The measured frame is still the reference one.
    ours();
    if (!matchesReference(screen->lockBuffer(), why)) {
      state.SkipWithError(("the measured frame changed: " + why).c_str());
      return;
    }
  }
  state.counters["ours_us"] = best * 1e6;
  state.counters["peer_us"] = bestPeer * 1e6;
  state.counters["whole_stage_us"] = stageOnly * 1e6;
  state.counters["shades_us"] = shadesOnly * 1e6;
  state.counters["posters_and_stage_us"] = std::max(0.0, best - shadesOnly) * 1e6;
  state.counters["ratio"] = bestPeer / best;
  state.counters["times_copy"] = best / bestPeer;
}
BENCHMARK(BM_CarouselGlideFrame)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
