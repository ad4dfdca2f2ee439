#pragma once
// What every side-by-side benchmark shares: alternating runs of our side and
// a peer, the per-run ratio (peer time / our time: above 1, ours is faster)
// reported as its minimum, median and maximum, the vector level the figure
// ran at and the load average while it ran. scripts/bench prints these
// counters as one table and fails when a benchmark skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/TRgb565.h"

extern char** environ;

namespace qevbench {

// Alternating runs: at least five, as scripts/bench promises.
constexpr int kRuns = 7;

inline double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Seconds for reps calls of fn.
inline double batch(int reps, const std::function<void()>& fn) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds per call of both sides in each run.
struct Runs {
  std::vector<double> ours, peer;
};

// kRuns runs; in each, both sides take three alternating batches of reps
// calls (which of them starts alternates from run to run) and keep their
// best batch, so that neither gains from a quiet moment the other missed.
// Each side times its own batch (seconds for reps calls): a side that sets
// each call up untimed, such as a parse of bytes given back first.
inline Runs alternateBatches(int reps, const std::function<double(int)>& ours,
                             const std::function<double(int)>& peer, int runs = kRuns) {
  ours(1);
  peer(1);
  Runs r;
  for (int run = 0; run < runs; ++run) {
    double a = 1e30, b = 1e30;
    for (int k = 0; k < 3; ++k) {
      if ((run + k) % 2 == 0) {
        a = std::min(a, ours(reps));
        b = std::min(b, peer(reps));
      } else {
        b = std::min(b, peer(reps));
        a = std::min(a, ours(reps));
      }
    }
    r.ours.push_back(a / reps);
    r.peer.push_back(b / reps);
  }
  return r;
}

// The same with batches of plain calls.
inline Runs alternate(int reps, const std::function<void()>& ours, const std::function<void()>& peer,
                      int runs = kRuns) {
  return alternateBatches(
      reps, [&](int n) { return batch(n, ours); }, [&](int n) { return batch(n, peer); }, runs);
}

// The load average of the last minute.
inline double loadAverage() {
  double load[1] = {-1};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Level -1: the figure does not depend on the vector level.
constexpr int kNoLevel = -1;

// Reports per-run ratios peer / ours (or, for rates, ours / peer) under
// the given prefix: <p>ratio (median), <p>ratio_min, <p>ratio_max; goal is
// the least median ratio the figure aims at (0: none).
inline void reportRatios(benchmark::State& state, const std::vector<double>& ratios, double goal,
                         const std::string& prefix = "") {
  state.counters[prefix + "ratio"] = median(ratios);
  state.counters[prefix + "ratio_min"] = ratios.empty() ? -1 : *std::min_element(ratios.begin(), ratios.end());
  state.counters[prefix + "ratio_max"] = ratios.empty() ? -1 : *std::max_element(ratios.begin(), ratios.end());
  if (goal > 0) state.counters[prefix + "goal"] = goal;
}

inline void reportContext(benchmark::State& state, int level, int runs) {
  state.counters["level"] = level;
  state.counters["runs"] = runs;
  state.counters["load"] = loadAverage();
}

// Peer time / our time of each run.
inline std::vector<double> ratiosOf(const Runs& r) {
  std::vector<double> ratios;
  for (size_t i = 0; i < r.ours.size(); ++i) ratios.push_back(r.peer[i] / r.ours[i]);
  return ratios;
}

// Both sides' median times in microseconds and the per-run ratios.
inline void report(benchmark::State& state, const Runs& r, double goal, int level) {
  state.counters["ours_us"] = median(r.ours) * 1e6;
  state.counters["peer_us"] = median(r.peer) * 1e6;
  reportRatios(state, ratiosOf(r), goal);
  reportContext(state, level, static_cast<int>(r.ours.size()));
}

// Every vector level this processor has, the widest first.
inline std::vector<int> levels() {
  const int top = TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
  std::vector<int> all;
  for (int level = top; level >= 0; --level) all.push_back(level);
  return all;
}

inline const char* levelName(int level) {
  return level >= TRgb565::VECTOR_AVX512 ? "avx512" : level >= TRgb565::VECTOR_AVX2 ? "avx2" : "plain";
}

// Registers fn once per vector level as <name>/<level>; fn runs with the
// level in force and gets it as argument.
inline void registerAtEveryLevel(const std::string& name, std::function<void(benchmark::State&, int)> fn) {
  for (int level : levels()) {
    benchmark::RegisterBenchmark((name + "/" + levelName(level)).c_str(), [fn, level](benchmark::State& state) {
      const int top = TRgb565::limitVectorLevel(TRgb565::VECTOR_AVX512);
      TRgb565::limitVectorLevel(level);
      fn(state, level);
      TRgb565::limitVectorLevel(top);
    })->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

// Whether a hot path is at least as fast at the level in force as at the
// level below it, in the same alternating runs: fn once at each, reported
// as below_ratio (time at the level below / time at this level; the goal
// 0.97 is parity within the noise of alternating runs, for paths whose
// form is the same at both levels) with the form the path takes here
// (`form`, a vector level: the dispatcher's choice). Nothing at the
// lowest level. A figure whose work has no form of a level (plain copies)
// passes goal 0: its below_ratio is printed, as a check of the noise, and
// not marked.
inline void reportBelow(benchmark::State& state, int level, int form, int reps, const std::function<void()>& fn,
                        double goal = 0.97) {
  state.counters["form"] = form;
  if (level <= 0) return;
  auto below = [&] {
    TRgb565::limitVectorLevel(level - 1);
    fn();
    TRgb565::limitVectorLevel(level);
  };
  const Runs runs = alternate(reps, fn, below);
  reportRatios(state, ratiosOf(runs), goal, "below_");
}

// This process's environment with the extra NAME=value entries, which
// replace inherited ones of the same name (for a program the benchmark starts).
inline std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& x : extra) replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The peer of the screen figures: `count` copies of one full w x h RGB565
// frame with memcpy a call, so that its batches take about as long as ours;
// perCopy turns the runs' peer times into the time of one copy.
struct FrameCopies {
  FrameCopies(int w, int h, int count) : from(static_cast<size_t>(w) * h), to(from.size()), count(count) {
    for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint16_t>(i * 7);
  }
  void operator()() {
    for (int i = 0; i < count; ++i) {
      std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
      benchmark::DoNotOptimize(to.data());
    }
  }
  void perCopy(Runs& runs) const {
    for (double& t : runs.peer) t /= count;
  }
  std::vector<uint16_t> from, to;
  int count;
};

// A benchmark that cannot run: the loop is consumed and the reason given.
inline void skip(benchmark::State& state, const std::string& why) {
  for (auto _ : state) {
  }
  state.SkipWithError(why.c_str());
}

}  // namespace qevbench
