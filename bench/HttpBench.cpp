// Sequential HTTP/1.0 requests (a new connection each, 2 KiB body) against
// nginx on loopback: the client beside ApacheBench ("ab -n 3000 -c 1") on the
// same server and URL, neither pinned to a CPU. Rounds of the two alternate
// (which of them goes first alternates too) so that both see the same load
// on the machine; ab's rate is its own "Requests per second" (its "Time per
// request" is printed to the microsecond, a step of 3 % at these rates), and
// a round of ab counts only with every request answered with the same 2 KiB.
// The figures are the median rates of the rounds and the median, least and
// most of the per-round ratios (client / ab; the goal: at least 0.95).
//
// The client's side is the web client's path: the request is made and sent
// on the UI thread (the host's message loop, in its SDL window on a virtual
// X display as the client runs, and headless beside it), the header callback
// reads the body on a worker thread into a buffer of its own and hands it
// over as a task through the UI message queue, and the UI thread, sleeping
// in its message wait, runs the task and closes the request. The pool's
// worker looks at the socket without sleeping for a moment after the
// hand-over, so a quick reply wakes only the UI thread, as ab is woken once;
// a worker asleep would be a second wake-up. The spin_ figure (no goal) is
// the same client with a UI thread that polls its queue instead of sleeping:
// no wake-up of ours at all.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gup/GupHttp.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "host/UiTasks.h"
#include "support/NginxServer.h"
#include "support/XvfbServer.h"

#include "BenchSupport.h"

extern char** environ;

namespace {

constexpr int kRounds = 15;
// Rounds of a few thousand requests: one of 1000 took 30 ms, and a hiccup of
// the machine's swung its figure by a third.
constexpr int kPerRound = 3000;
constexpr size_t kBodySize = 2048;
constexpr int kReadPiece = 2048;  // as the web client reads

// The outcome the UI thread has been handed (UI thread only).
struct Outcome {
  bool done = false;
  bool ok = false;
};
Outcome g_outcome;

// Reads the body the way the web client does, on the worker thread, into a
// buffer of its own, and hands it to the UI thread through its queue.
void onHead(int id, int socket, int status, void*) {
  std::vector<char> body;
  bool ok = false;
  if (status == 0 && GUPNet_httpGetStatus(id) == 200) {
    const int length = GUPNet_httpGetContentLength(id);
    if (length > 0 && static_cast<size_t>(length) <= 16 * kBodySize) {
      body.assign(static_cast<size_t>(length) + 1, 0);
      int got = 0;
      while (got < length) {
        const int n = GUPNet_recv(socket, body.data() + got, std::min(kReadPiece, length - got));
        if (n <= 0) break;
        got += n;
      }
      ok = got == length;
    }
  }
  host::postTask([ok, body = std::move(body)] {
    g_outcome.done = true;
    g_outcome.ok = ok && body.size() == kBodySize + 1 && body[0] == 'x' && body[kBodySize - 1] == 'x';
  });
}

// One request from the UI thread, its message loop run until the outcome
// is there (spin: polling the queue, the diagnostic figure only).
bool oneRequest(const std::string& url, const std::string& hostHeader, bool spin = false) {
  g_outcome = Outcome{};
  int id = GUPNet_httpCreate(url.c_str());
  if (id < 1) return false;
  GUPNet_httpAddHeader(id, "HOST", hostHeader.c_str());
  GUPNet_httpSetRequest(id, "GET", "", 0);
  if (GUPNet_httpSend(id, onHead, nullptr) != 0) {
    GUPNet_httpClose(id);
    return false;
  }
  host::Message msg;
  while (!g_outcome.done) {
    if (host::peekMessage(&msg, true)) host::dispatchMessage(&msg);
    else if (!spin) host::waitMessage();
  }
  GUPNet_httpClose(id);
  return g_outcome.ok;
}

// The number after label in ab's report, or -1.
double abFigure(const std::string& out, const char* label) {
  size_t at = out.find(label);
  if (at == std::string::npos) return -1;
  return std::strtod(out.c_str() + at + std::strlen(label), nullptr);
}

// Runs ab and answers its rate ("Requests per second"), or -1 when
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
  const double rate = abFigure(out, "Requests per second:");
  return rate > 0 ? rate : -1;
}

// Seconds for kPerRound requests of the client, or -1 when one failed.
double clientRound(const std::string& url, const std::string& hostHeader, bool spin) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPerRound; ++i)
    if (!oneRequest(url, hostHeader, spin)) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The figures with the UI thread on the given backend: "sdl", its window on
// a virtual X display (as the client runs), or "headless".
void measure(benchmark::State& state, const std::string& backend) {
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
  qevtest::XvfbServer xvfb;
  if (backend == "sdl") {
    if (qevtest::XvfbServer::program().empty() || !xvfb.start("640x900x24", {"-wr"})) {
      state.SkipWithError("Xvfb is not installed or did not start");
      return;
    }
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  // The UI thread: the host with its task window made.
  setenv("QEV_BACKEND", backend.c_str(), 1);
  setenv("QEV_LOG", "0", 1);
  host::reloadSettings();
  if (!host::initialize() || !host::initUiTasks()) {
    std::string why = "the host did not start on the backend ";
    why += backend;
    state.SkipWithError(why.c_str());
    return;
  }
  struct HostDown {
    ~HostDown() { host::shutdown(); }
  } hostDown;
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

// The client's UI thread in its window.
void BM_HttpSequentialVsAb(benchmark::State& state) { measure(state, "sdl"); }
BENCHMARK(BM_HttpSequentialVsAb)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same on the headless backend (the tests' host).
void BM_HttpSequentialVsAbHeadless(benchmark::State& state) { measure(state, "headless"); }
BENCHMARK(BM_HttpSequentialVsAbHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
