// Sequential HTTP/1.0 requests (a new connection each, 2 KiB body) against
// nginx on loopback: the client beside ApacheBench ("ab -n 1000 -c 1") on the
// same server and URL, neither pinned to a CPU. Rounds of the two alternate
// (which of them goes first alternates too) so that both see the same load
// on the machine; ab's rate is taken from its own "Time per request", and a
// round of ab counts only with every request answered with the same 2 KiB.
// The figures are the median rates of the rounds and the median, least and
// most of the per-round ratios (client / ab; the goal: at least 0.95).
//
// The client's header callback runs on a worker thread and hands the body
// to a waiting caller, as the web client hands it to the UI thread: one
// thread wake-up per request that ab, reading on its only thread, does not
// have. The spin_ figure (no goal) measures that: the same client with a
// caller that polls for the hand-over instead of sleeping.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "gup/GupHttp.h"
#include "support/NginxServer.h"

#include "BenchSupport.h"

extern char** environ;

namespace {

constexpr int kRounds = 15;
constexpr int kPerRound = 1000;
constexpr size_t kBodySize = 2048;

// Where the worker hands its result over, like the UI thread's message
// queue: one for the whole run.
struct Waiter {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  std::atomic<bool> handed{false};  // for the polling caller
  bool ok = false;
  char body[kBodySize];
};

// Reads the body the way the web client does, on the worker thread.
void onHead(int id, int socket, int status, void* userData) {
  auto* w = static_cast<Waiter*>(userData);
  bool ok = false;
  if (status == 0 && GUPNet_httpGetStatus(id) == 200) {
    int length = GUPNet_httpGetContentLength(id);
    int got = 0;
    if (length > 0 && static_cast<size_t>(length) <= sizeof(w->body)) {
      while (got < length) {
        int want = length - got < 2048 ? length - got : 2048;
        int n = GUPNet_recv(socket, w->body + got, want);
        if (n <= 0) break;
        got += n;
      }
    }
    ok = length > 0 && got == length;
  }
  {
    std::lock_guard<std::mutex> lock(w->mutex);
    w->ok = ok;
    w->done = true;
  }
  w->cv.notify_one();
  w->handed.store(true, std::memory_order_release);
}

// spin: the caller polls for the hand-over (the diagnostic figure only).
bool oneRequest(const std::string& url, const std::string& hostHeader, bool spin = false) {
  static Waiter w;
  w.done = false;  // no worker holds it between requests
  w.handed.store(false, std::memory_order_relaxed);
  int id = GUPNet_httpCreate(url.c_str());
  if (id < 1) return false;
  GUPNet_httpAddHeader(id, "HOST", hostHeader.c_str());
  GUPNet_httpSetRequest(id, "GET", nullptr, 0);
  if (GUPNet_httpSend(id, onHead, &w) != 0) {
    GUPNet_httpClose(id);
    return false;
  }
  if (spin) {
    while (!w.handed.load(std::memory_order_acquire)) {
    }
  } else {
    std::unique_lock<std::mutex> lock(w.mutex);
    w.cv.wait(lock, [&] { return w.done; });
  }
  GUPNet_httpClose(id);
  return w.ok;
}

// The number after label in ab's report, or -1.
double abFigure(const std::string& out, const char* label) {
  size_t at = out.find(label);
  if (at == std::string::npos) return -1;
  return std::strtod(out.c_str() + at + std::strlen(label), nullptr);
}

// Runs ab and answers its rate from its mean "Time per request", or -1 when
// it did not run or not every request got the whole body (why says which).
double abRate(const std::string& url, int requests, std::string& why) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  std::string n = std::to_string(requests);
  const char* argv[] = {"ab", "-q", "-n", n.c_str(), "-c", "1", url.c_str(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "ab", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFd[1]);
  if (rc != 0) {
    close(pipeFd[0]);
    return -1;
  }
  std::string out;
  char buf[4096];
  ssize_t got;
  while ((got = read(pipeFd[0], buf, sizeof(buf))) > 0) out.append(buf, static_cast<size_t>(got));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "ab did not run";
    return -1;
  }
  if (abFigure(out, "Complete requests:") != requests || abFigure(out, "Failed requests:") != 0 ||
      out.find("Non-2xx responses:") != std::string::npos ||
      abFigure(out, "Document Length:") != static_cast<double>(kBodySize)) {
    const auto count = [&out](const char* label) { return std::to_string(std::lround(abFigure(out, label))); };
    why = "not every request of ab got the 2 KiB body: " + count("Complete requests:") + " complete, " +
          count("Failed requests:") + " failed";
    return -1;
  }
  const double ms = abFigure(out, "Time per request:");  // the first is the mean per request
  return ms > 0 ? 1000 / ms : -1;
}

// Seconds for kPerRound requests of the client, or -1 when one failed.
double clientRound(const std::string& url, const std::string& hostHeader, bool spin) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPerRound; ++i)
    if (!oneRequest(url, hostHeader, spin)) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HttpSequentialVsAb(benchmark::State& state) {
  if (!qevtest::NginxServer::installed()) {
    state.SkipWithError("nginx is not installed");
    return;
  }
  qevtest::NginxServer nginx;
  nginx.writeFile("body.bin", std::string(kBodySize, 'x'));
  if (!nginx.start()) {
    state.SkipWithError(nginx.error().c_str());
    return;
  }
  std::string url = "http://127.0.0.1:" + std::to_string(nginx.port()) + "/body.bin";
  std::string hostHeader = "127.0.0.1:" + std::to_string(nginx.port());
  for (int i = 0; i < 100; ++i) oneRequest(url, hostHeader);  // warm up

  std::vector<double> clientRates, abRates, ratios, spinRatios;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      double seconds = 0, ab = 0, spinSeconds = 0;
      std::string why;
      // Odd rounds start with ab; the polling caller's round comes last.
      if (round % 2) ab = abRate(url, kPerRound, why);
      seconds = clientRound(url, hostHeader, false);
      if (round % 2 == 0) ab = abRate(url, kPerRound, why);
      if (seconds > 0) spinSeconds = clientRound(url, hostHeader, true);
      if (seconds <= 0 || spinSeconds <= 0) {
        state.SkipWithError("requests failed");
        return;
      }
      if (ab <= 0) {
        state.SkipWithError(why.c_str());
        return;
      }
      clientRates.push_back(kPerRound / seconds);
      abRates.push_back(ab);
      ratios.push_back(clientRates.back() / ab);
      spinRatios.push_back(kPerRound / spinSeconds / ab);
    }
  }
  state.counters["client_rps"] = qevbench::median(clientRates);
  state.counters["ab_rps"] = qevbench::median(abRates);
  qevbench::reportRatios(state, ratios, 0.95);
  qevbench::reportRatios(state, spinRatios, 0, "spin_");
  qevbench::reportContext(state, qevbench::kNoLevel, static_cast<int>(ratios.size()));
}
BENCHMARK(BM_HttpSequentialVsAb)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
