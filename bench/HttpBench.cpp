// Sequential HTTP/1.0 requests (a new connection each, 2 KiB body) against
// nginx on loopback: the client beside ApacheBench ("ab -n 1000 -c 1") on the
// same server, neither pinned to a CPU. Rounds of the two alternate so that
// both see the same load on the machine; the figures are the median rates of
// the rounds and the median, least and most of the per-round ratios
// (client / ab; the goal: at least 0.95).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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
}

bool oneRequest(const std::string& url, const std::string& hostHeader) {
  static Waiter w;
  w.done = false;  // no worker holds it between requests
  int id = GUPNet_httpCreate(url.c_str());
  if (id < 1) return false;
  GUPNet_httpAddHeader(id, "HOST", hostHeader.c_str());
  GUPNet_httpSetRequest(id, "GET", nullptr, 0);
  if (GUPNet_httpSend(id, onHead, &w) != 0) {
    GUPNet_httpClose(id);
    return false;
  }
  {
    std::unique_lock<std::mutex> lock(w.mutex);
    w.cv.wait(lock, [&] { return w.done; });
  }
  GUPNet_httpClose(id);
  return w.ok;
}

// Runs ab and answers its "Requests per second", or -1.
double abRate(const std::string& url, int requests) {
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
  size_t at = out.find("Requests per second:");
  if (at == std::string::npos) return -1;
  return std::strtod(out.c_str() + at + 20, nullptr);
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

  std::vector<double> clientRates, abRates, ratios;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kPerRound; ++i) {
        if (!oneRequest(url, hostHeader)) {
          state.SkipWithError("requests failed");
          return;
        }
      }
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      double ab = abRate(url, kPerRound);
      if (ab <= 0) {
        state.SkipWithError("ab did not run");
        return;
      }
      clientRates.push_back(kPerRound / seconds);
      abRates.push_back(ab);
      ratios.push_back(clientRates.back() / ab);
    }
  }
  state.counters["client_rps"] = qevbench::median(clientRates);
  state.counters["ab_rps"] = qevbench::median(abRates);
  qevbench::reportRatios(state, ratios, 0.95);
  qevbench::reportContext(state, qevbench::kNoLevel, static_cast<int>(ratios.size()));
}
BENCHMARK(BM_HttpSequentialVsAb)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
