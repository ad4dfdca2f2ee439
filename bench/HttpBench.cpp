// Sequential HTTP/1.0 requests (a new connection each, 2 KiB body) against
// nginx on loopback: the client beside ApacheBench ("ab -n 3000 -c 1") on the
// same server and URL, neither pinned to a CPU. Within a round the two take
// pieces of 300 requests in turn (which of them goes first alternates too)
// so that both see the same load on the machine; ab's time for a piece is
// from its own "Requests per second" (its "Time per request" is printed to
// the microsecond, a step of 3 % at these rates), and a piece of ab counts
// only with every request answered with the same 2 KiB. The figures are the
// median rates of the rounds and the median, least and most of the
// per-round ratios (client / ab; the goal: at least 0.95).
//
// Beside the rates, the processor time a request takes (cpu_ratio: ab's /
// ours, per round; the goal: ours at most 1.3 x ab's, so at least 0.77):
// ours is this process's, every thread of it (the UI thread and the pool's
// workers), and in the window the X server's too; ab's is its own, from
// its rusage. And the same rounds with the client and ab on one processor
// (pinned_ratio, the goal 0.95): every thread of this process, ab (which
// inherits it) on the processor that was idlest when the figure began; nginx
// runs where it likes. There no work of ours can run beside the UI thread.
//
// The client's side is the web client's path: the request is made and sent
// on the UI thread (the host's message loop, in its SDL window on a virtual
// X display as the client runs, and headless beside it), whose message wait
// also watches the request's socket; the reply, whole in the socket when it
// wakes that wait, is read there by the header callback into a buffer of its
// own and handed over as a task through the UI message queue, and the UI
// thread runs the task and closes the request: one wake-up a request, as ab
// has. (A reply not whole at once would go to a worker.)
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

// A round's ratio spreads by a fifth either way on this kind of machine
// (which processors the kernel wakes the three processes on): enough rounds
// for a steady median.
constexpr int kRounds = 21;
constexpr int kPinnedRounds = 15;
// Rounds of a few thousand requests a side: one of 1000 took 30 ms, and a
// hiccup of the machine's swung its figure by a third. A round takes them in
// pieces, the client's and ab's in turn, so that both sides meet the
// machine's changes of speed within the round alike.
constexpr int kPieces = 10;
constexpr int kPerPiece = 300;
constexpr int kPerRound = kPieces * kPerPiece;
constexpr size_t kBodySize = 2048;
constexpr int kReadPiece = 2048;  // as the web client reads

// The outcome the UI thread has been handed (UI thread only).
struct Outcome {
  bool done = false;
  bool ok = false;
};
Outcome g_outcome;

// Reads the body the way the web client does, into a buffer of its own,
// and hands it to the UI thread through its queue.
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
// is there.
bool oneRequest(const std::string& url, const std::string& hostHeader) {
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
    else host::waitMessage();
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
// it did not run or not every request got the whole body (why says which);
// *cpu gets the processor time it took (seconds).
double abRate(const std::string& url, int requests, std::string& why, double* cpu) {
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
  rusage used = {};
  wait4(pid, &status, 0, &used);
  *cpu = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
         static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) * 1e-6;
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

// Processor time of this process, every thread of it (seconds).
double ownSeconds() {
  rusage used = {};
  getrusage(RUSAGE_SELF, &used);
  return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
         static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) * 1e-6;
}

// Processor time of another process (seconds; 0 without one).
double processSeconds(pid_t pid) {
  if (pid <= 0) return 0;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  // After the name: state (field 3) ... utime (14), stime (15).
  const char* p = stat.c_str() + close + 1;
  double ticks = 0;
  for (int k = 3; k <= 15 && *p; ++k) {
    while (*p == ' ') ++p;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (k >= 14) ticks += v;
    p = end && end != p ? end : p + std::strcspn(p, " ");
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Seconds for the given number of requests of the client, or -1 when one
// failed.
double clientRequests(const std::string& url, const std::string& hostHeader, int requests) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < requests; ++i)
    if (!oneRequest(url, hostHeader)) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time ab takes for its start and end and one request (the
// median of a few runs of one request), taken off each piece's: with ten
// runs of ab a round its start would otherwise count for a tenth of its
// processor time a request. -1 when ab did not run.
double abStartCpu(const std::string& url, std::string& why) {
  std::vector<double> runs;
  for (int i = 0; i < 7; ++i) {
    double cpu = 0;
    if (abRate(url, 1, why, &cpu) <= 0) return -1;
    runs.push_back(cpu);
  }
  return qevbench::median(runs);
}

// One round: kPieces pieces of the client's and of ab's requests in turn
// (which side starts alternates, piece by piece): the seconds each side's
// requests took, and the processor time each spent a request (ours with the
// X server's, when there is one; ab's less its start). ok is false, with
// why, when a request of either side failed.
struct Round {
  bool ok = false;
  double client = 0, ab = 0, ownCpu = 0, xCpu = 0, abCpu = 0;
};
Round alternatedRound(const std::string& url, const std::string& hostHeader, pid_t xServer, double abStart,
                      std::string& why) {
  Round r;
  const auto abPiece = [&] {
    double cpu = 0;
    const double rate = abRate(url, kPerPiece, why, &cpu);
    if (rate <= 0) return false;
    r.ab += kPerPiece / rate;
    r.abCpu += std::max(0.0, cpu - abStart) / (kPerPiece - 1);
    return true;
  };
  for (int piece = 0; piece < kPieces; ++piece) {
    if (piece % 2 && !abPiece()) return r;
    const double own = ownSeconds(), x = processSeconds(xServer);
    const double seconds = clientRequests(url, hostHeader, kPerPiece);
    r.ownCpu += (ownSeconds() - own) / kPerPiece;
    r.xCpu += (processSeconds(xServer) - x) / kPerPiece;
    if (seconds <= 0) {
      why = "requests of the client failed";
      return r;
    }
    r.client += seconds;
    if (piece % 2 == 0 && !abPiece()) return r;
  }
  r.ownCpu /= kPieces;
  r.xCpu /= kPieces;
  r.abCpu /= kPieces;
  r.ok = true;
  return r;
}

// Every thread of this process on one processor while it lives (and what
// this process starts meanwhile, which inherits it); each thread's own mask
// back afterwards (threads started meanwhile get the first thread's).
class PinnedToOne {
 public:
  explicit PinnedToOne(int cpu) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    for (pid_t tid : threads()) sched_setaffinity(tid, sizeof one, &one);
  }
  ~PinnedToOne() {
    for (pid_t tid : threads()) sched_setaffinity(tid, sizeof before_, &before_);
  }
  PinnedToOne(const PinnedToOne&) = delete;
  PinnedToOne& operator=(const PinnedToOne&) = delete;

 private:
  static std::vector<pid_t> threads() {
    std::vector<pid_t> tids;
    if (DIR* d = opendir("/proc/self/task")) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') tids.push_back(static_cast<pid_t>(std::atoi(e->d_name)));
      closedir(d);
    }
    return tids;
  }
  cpu_set_t before_;
};

// The processor of this process's mask that was idlest over a fifth of a
// second.
int idlestProcessor() {
  auto idle = [] {
    std::vector<double> byCpu;
    std::ifstream in("/proc/stat");
    std::string line;
    while (std::getline(in, line)) {
      if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
      std::istringstream f(line.substr(3));
      size_t cpu = 0;
      double user = 0, nice = 0, system = 0, idleTicks = 0, iowait = 0;
      f >> cpu >> user >> nice >> system >> idleTicks >> iowait;
      if (byCpu.size() <= cpu) byCpu.resize(cpu + 1, 0);
      byCpu[cpu] = idleTicks + iowait;
    }
    return byCpu;
  };
  const std::vector<double> a = idle();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::vector<double> b = idle();
  cpu_set_t mine;
  sched_getaffinity(0, sizeof mine, &mine);
  int best = -1;
  double most = -1;
  for (size_t cpu = 0; cpu < std::min(a.size(), b.size()); ++cpu) {
    if (!CPU_ISSET(cpu, &mine)) continue;
    if (b[cpu] - a[cpu] > most) {
      most = b[cpu] - a[cpu];
      best = static_cast<int>(cpu);
    }
  }
  return best;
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
  std::string abWhy;
  const double abStart = abStartCpu(url, abWhy);
  if (abStart < 0) {
    state.SkipWithError(abWhy.c_str());
    return;
  }

  std::vector<double> clientRates, abRates, ratios, cpuRatios, ourCpu, abCpu, xCpu;
  std::vector<double> pinnedRatios, pinnedClient, pinnedAb;
  const pid_t xServer = backend == "sdl" ? xvfb.pid() : -1;
  int pinnedTo = -1;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      std::string why;
      const Round r = alternatedRound(url, hostHeader, xServer, abStart, why);
      if (!r.ok) {
        state.SkipWithError(why.c_str());
        return;
      }
      clientRates.push_back(kPerRound / r.client);
      abRates.push_back(kPerRound / r.ab);
      ratios.push_back(r.ab / r.client);
      ourCpu.push_back(r.ownCpu + r.xCpu);
      xCpu.push_back(r.xCpu);
      abCpu.push_back(r.abCpu);
      cpuRatios.push_back(abCpu.back() / ourCpu.back());
    }
    // The same on one processor.
    pinnedTo = idlestProcessor();
    if (pinnedTo < 0) {
      state.SkipWithError("no processor to pin to");
      return;
    }
    PinnedToOne pinned(pinnedTo);
    for (int round = 0; round < kPinnedRounds; ++round) {
      std::string why;
      const Round r = alternatedRound(url, hostHeader, -1, abStart, why);
      if (!r.ok) {
        why += " (on one processor)";
        state.SkipWithError(why.c_str());
        return;
      }
      pinnedRatios.push_back(r.ab / r.client);
      pinnedClient.push_back(kPerRound / r.client);
      pinnedAb.push_back(kPerRound / r.ab);
    }
  }
  state.counters["client_rps"] = qevbench::median(clientRates);
  state.counters["ab_rps"] = qevbench::median(abRates);
  state.counters["client_cpu_us"] = qevbench::median(ourCpu) * 1e6;
  state.counters["ab_cpu_us"] = qevbench::median(abCpu) * 1e6;
  state.counters["ab_start_cpu_us"] = abStart * 1e6;
  if (xServer > 0) state.counters["x_cpu_us"] = qevbench::median(xCpu) * 1e6;
  state.counters["pinned_cpu"] = pinnedTo;
  state.counters["pinned_client_rps"] = qevbench::median(pinnedClient);
  state.counters["pinned_ab_rps"] = qevbench::median(pinnedAb);
  qevbench::reportRatios(state, ratios, 0.95);
  qevbench::reportRatios(state, cpuRatios, 1 / 1.3, "cpu_");
  qevbench::reportRatios(state, pinnedRatios, 0.95, "pinned_");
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
