// One screen-transition step at 480 x 800, for each of the thirty built-in
// effects at every vector level the processor has, against copying two full
// frames with memcpy (what any composition of two frames must at least move).
// The step's time is the mean over the steps 1-9 of whole transitions,
// one begin each and whatever the transition prepares once counted in.
// Figures: both times, ratio = copy / step (above 1: the step is cheaper)
// and times_copy = step / copy (the goal: at most 2 at AVX-512, 3 at AVX2),
// and below_ratio: the step at the level below / the step at this level
// (the goal: no slower than below; none for the effects that only copy),
// with the form the effect's hot path takes (form: the level of the form
// the dispatcher chose; "-" for the effects that only copy).
#include "graphics/TTransition.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

// The effects 0-17 (wipes, covers, pushes, the vertical band) and the
// squeezes down and up (whole source rows picked) only copy rows or parts
// of rows with memcpy: every vector level runs the same code for them, so
// their step at the level below is printed without a goal.
bool onlyCopies(int effect) {
  return effect <= 17 || effect == 20 || effect == 21;  // 20, 21: squeeze down, squeeze up
}

// The hot path of an effect whose pixels are not whole-row copies: the
// cube turns across and the flip draw column faces, the cross-fade blends,
// the others scale rows or columns.
TRgb565::Path hotPath(int effect) {
  if (effect == 26 || effect == 27 || effect == TTransition::EFFECT_FLIP) return TRgb565::PATH_FACES;
  if (effect == TTransition::EFFECT_CROSS_FADE) return TRgb565::PATH_FADE;
  return TRgb565::PATH_SCALE;
}

// One step of the effect against two full-frame copies, in alternating
// runs; every batch runs the steps 1-9 of 10 in turn, each step 1 after a
// begin of its own, so that the time is the mean per step of whole
// transitions, whatever a transition prepares once (the cube turns across
// turn both frames at their second step) counted in.
void compareStep(benchmark::State& state, int effect, int level) {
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
    if (step == 1) transition.begin(effect, 100, 10, false);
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
  // At most 2 x the copies at AVX-512, 3 x at AVX2.
  const double goal = level >= TRgb565::VECTOR_AVX512 ? 0.5 : level >= TRgb565::VECTOR_AVX2 ? 1.0 / 3 : 0;
  for (auto _ : state) {
    const qevbench::Runs runs = qevbench::alternate(18, ours, peer);
    qevbench::report(state, runs, goal, level);
    state.counters["times_copy"] = qevbench::median(runs.ours) / qevbench::median(runs.peer);
    if (onlyCopies(effect))
      qevbench::reportBelow(state, level, -1, 18, ours, 0);
    else
      qevbench::reportBelow(state, level, TRgb565::formOf(hotPath(effect)), 18, ours);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int code = 0; code < TTransition::EFFECT_COUNT; ++code) {
    const std::string name = "BM_Transition/" + std::to_string(code) + "_" + kEffectNames[code];
    qevbench::registerAtEveryLevel(name, [code](benchmark::State& state, int level) { compareStep(state, code, level); });
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
