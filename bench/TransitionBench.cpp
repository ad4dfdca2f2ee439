// One screen-transition step at 480 x 800 against copying two full frames
// with memcpy (what any composition of two frames must at least move).
// Figures: both times, ratio = copy / step (above 1: the step is cheaper)
// and times_copy = step / copy (the goal is at most 2).
#include "graphics/TTransition.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int W = 480, H = 800;

double batch(int reps, const std::function<void()>& fn) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Alternating batches, each side keeping its best.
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
  const int reps = 50;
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

void BM_PushLeftward(benchmark::State& state) { compareStep(state, 14); }
void BM_CrossFade(benchmark::State& state) { compareStep(state, 28); }
void BM_ZoomIn(benchmark::State& state) { compareStep(state, 18); }
void BM_CubeTurnLeftward(benchmark::State& state) { compareStep(state, 26); }

BENCHMARK(BM_PushLeftward)->Iterations(1);
BENCHMARK(BM_CrossFade)->Iterations(1);
BENCHMARK(BM_ZoomIn)->Iterations(1);
BENCHMARK(BM_CubeTurnLeftward)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
