// Sequential HTTP/1.0 requests (a new connection each, 2 KiB body) against
// nginx on loopback: the client beside ApacheBench ("ab -n N -c 1") on the
// same server. Figures: both request rates and their ratio (client / ab).
// Both clients run on one CPU, like the single-core handset: the client hands
// each request to a worker thread and back, and across CPUs those wake-ups
// cost more than the request itself on loopback.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "gup/GupHttp.h"
#include "support/NginxServer.h"

extern char** environ;

namespace {

constexpr int kRounds = 5;
constexpr int kPerRound = 1000;
constexpr size_t kBodySize = 2048;

struct Waiter {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  bool ok = false;
};

// Reads the body the way the web client does, on the worker thread.
void onHead(int id, int socket, int status, void* userData) {
  auto* w = static_cast<Waiter*>(userData);
  bool ok = false;
  if (status == 0 && GUPNet_httpGetStatus(id) == 200) {
    int length = GUPNet_httpGetContentLength(id);
    int got = 0;
    char buf[2048];
    while (length > 0 && got < length) {
      int want = length - got < 2048 ? length - got : 2048;
      int n = GUPNet_recv(socket, buf, want);
      if (n <= 0) break;
      got += n;
    }
    ok = length > 0 && got == length;
  }
  std::lock_guard<std::mutex> lock(w->mutex);
  w->ok = ok;
  w->done = true;
  w->cv.notify_one();  // under the lock: the waiter's record lives on its stack
}

// Restricts the calling thread (and what it starts) to the CPU it runs on,
// for the life of the object.
class OneCpu {
 public:
  OneCpu() {
    sched_getaffinity(0, sizeof(all_), &all_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof(one), &one);
  }
  ~OneCpu() { sched_setaffinity(0, sizeof(all_), &all_); }
  OneCpu(const OneCpu&) = delete;
  OneCpu& operator=(const OneCpu&) = delete;

 private:
  cpu_set_t all_;
};

bool oneRequest(const std::string& url, const std::string& hostHeader) {
  Waiter w;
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
  // The client and ab each run on one CPU, as on the single-core handset
  // (ab inherits the mask); nginx, started before, keeps all of them.
  OneCpu pinned;
  for (int i = 0; i < 100; ++i) oneRequest(url, hostHeader);  // warm up

  // Rounds of the client and of ab in turn, so that both see the same load
  // on the machine.
  double clientSeconds = 0;
  double abSeconds = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kPerRound; ++i) {
        if (!oneRequest(url, hostHeader)) {
          state.SkipWithError("requests failed");
          return;
        }
      }
      clientSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      double ab = abRate(url, kPerRound);
      if (ab <= 0) {
        state.SkipWithError("ab did not run");
        return;
      }
      abSeconds += kPerRound / ab;
    }
  }
  double clientRate = kRounds * kPerRound / clientSeconds;
  double abRateAll = kRounds * kPerRound / abSeconds;
  state.counters["client_rps"] = clientRate;
  state.counters["ab_rps"] = abRateAll;
  state.counters["ratio"] = clientRate / abRateAll;
}
BENCHMARK(BM_HttpSequentialVsAb)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
