// One screen-transition step at 480 x 800, for each of the thirty built-in
// effects, against copying two full frames with memcpy (what any composition
// of two frames must at least move). Figures: both times, ratio = copy / step
// (above 1: the step is cheaper) and times_copy = step / copy (the goal is at
// most 2 for every effect).
#include "graphics/TTransition.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int W = 480, H = 800;

const char* const kEffectNames[TTransition::EFFECT_COUNT] = {
    "WipeDown",       "WipeUp",          "WipeLeft",     "WipeRight",    "CoverDown",   "UncoverUp",
    "CoverUp",        "UncoverDown",     "CoverLeft",    "UncoverRight", "CoverRight",  "UncoverLeft",
    "PushDown",       "PushUp",          "PushLeft",     "PushRight",    "OpenVertical", "CloseVertical",
    "ZoomIn",         "ZoomOut",         "SqueezeDown",  "SqueezeUp",    "SqueezeLeft", "SqueezeRight",
    "CubeDown",       "CubeUp",          "CubeLeft",     "CubeRight",    "CrossFade",   "Flip",
};

double batch(int reps, const std::function<void()>& fn) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Alternating batches, each side keeping its best. Every batch runs the
// steps 1-9 of 10 in turn, so that the time is the mean over a whole run.
void compareStep(benchmark::State& state, int effect) {
  TTransition transition;
  transition.setFrameSize(W, H);
  uint16_t* old = transition.getFromBuffer();
  uint16_t* next = transition.getToBuffer();
  for (int i = 0; i < W * H; ++i) {
    old[i] = static_cast<uint16_t>(i * 7);
    next[i] = static_cast<uint16_t>(i * 13 + 5);
  }
  std::vector<uint16_t> surface(static_cast<size_t>(W) * H);
  std::vector<uint16_t> copyA(surface.size()), copyB(surface.size());
  transition.begin(effect, 100, 10, false);
  int step = 1;
  auto ours = [&] {
    transition.setStep(step);
    transition.render(surface.data());
    step = step % 9 + 1;
    benchmark::DoNotOptimize(surface.data());
  };
  auto peer = [&] {
    std::memcpy(copyA.data(), old, surface.size() * sizeof(uint16_t));
    std::memcpy(copyB.data(), next, surface.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(copyA.data());
    benchmark::DoNotOptimize(copyB.data());
  };
  const int reps = 45;
  double best = 1e30, bestPeer = 1e30;
  for (auto _ : state) {
    for (int round = 0; round < 7; ++round) {
      best = std::min(best, batch(reps, ours));
      bestPeer = std::min(bestPeer, batch(reps, peer));
    }
  }
  state.counters["ours_us"] = best * 1e6 / reps;
  state.counters["peer_us"] = bestPeer * 1e6 / reps;
  state.counters["ratio"] = bestPeer / best;
  state.counters["times_copy"] = best / bestPeer;
}

}  // namespace

int main(int argc, char** argv) {
  for (int code = 0; code < TTransition::EFFECT_COUNT; ++code) {
    const std::string name = "BM_Transition/" + std::to_string(code) + "_" + kEffectNames[code];
    benchmark::RegisterBenchmark(name.c_str(), [code](benchmark::State& state) { compareStep(state, code); })
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
