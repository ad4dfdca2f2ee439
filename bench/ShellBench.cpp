// The shell's costs: how much of a core the client uses while idle, and what
// one key costs through the window procedure beside a bare host dispatch.
// The client runs with the built resource files in its program folder; a
// client that is not running when measured gives no figures.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "shell/TAppShell.h"
#include "support/StandIn.h"
#include "support/TempProgramFolder.h"

#include "BenchSupport.h"

namespace {

// A fresh program folder (QEV_HOME while it lives) with the built resource
// files and the start notice already seen.
struct ProgramFolder : qevtest::TempProgramFolder {
  ProgramFolder() {
    resources = copyResources();
    write("MESSGABOX_ID_INIT", "OK");
  }
  int resources = 0;
};

// User plus system CPU seconds of a running process, from /proc; -1 when unknown.
double processCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct IdleFigures {
  double steadyPercent = -1;  // after start-up: CPU over wall time of the measured span
  double totalPercent = -1;   // the whole run, start-up included (getrusage of the child)
};

// Runs the client, lets it settle for a second, measures the given seconds
// and ends it with SIGTERM; percentages of one core.
IdleFigures idleCpu(const std::vector<std::string>& extraEnv, double seconds) {
  IdleFigures figures;
  ProgramFolder folder;
  if (folder.resources == 0) return figures;
  const std::string home = folder.path();
  datatest::StandIn standIn(home);
  if (!standIn.running()) return figures;
  standIn.pointClientHere();  // through the environment the client inherits
  std::vector<std::string> extra = extraEnv;
  extra.push_back("QEV_HOME=" + home);
  extra.push_back("QEV_LOG=0");
  std::vector<std::string> env = qevbench::environmentWith(extra);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = QEV_EXECUTABLE;
  char* argv[] = {exe.data(), nullptr};

  pid_t pid = 0;
  auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return figures;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  double cpu0 = processCpuSeconds(pid);
  auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  double cpu1 = processCpuSeconds(pid);
  double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  int status = 0;
  rusage usage{};
  // Still running when measured, and ended by the signal.
  const bool ran = wait4(pid, &status, WNOHANG, &usage) == 0;
  kill(pid, SIGTERM);
  if (ran) wait4(pid, &status, 0, &usage);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!ran || !WIFEXITED(status) || cpu0 < 0 || cpu1 < 0) return figures;
  double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  figures.totalPercent = 100.0 * cpu / wall;
  figures.steadyPercent = 100.0 * (cpu1 - cpu0) / span;
  return figures;
}

void reportIdle(benchmark::State& state, const IdleFigures& f) {
  if (f.steadyPercent < 0) state.SkipWithError("the client did not run through the measured span");
  state.counters["idle_cpu_pct_of_core"] = f.steadyPercent;
  state.counters["with_startup_pct"] = f.totalPercent;
  state.counters["goal_pct"] = 1.0;
  qevbench::reportContext(state, qevbench::kNoLevel, 1);
}

void BM_IdleCpuHeadless(benchmark::State& state) {
  IdleFigures f;
  for (auto _ : state) f = idleCpu({"QEV_BACKEND=headless"}, 5.0);
  reportIdle(state, f);
}
BENCHMARK(BM_IdleCpuHeadless)->Iterations(1)->Unit(benchmark::kSecond);

// The same in the SDL window on a virtual X display (real clock, real waits).
void BM_IdleCpuSdlXvfb(benchmark::State& state) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) {
    for (auto _ : state) {
    }
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  std::string display(":");
  int number = 90 + getpid() % 50;
  while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) ++number;
  display += std::to_string(number);
  pid_t xvfb = 0;
  std::string xvfbPath = "/usr/bin/Xvfb";
  std::string screen = "480x800x24";
  char* xargv[] = {xvfbPath.data(), display.data(), const_cast<char*>("-screen"), const_cast<char*>("0"),
                   screen.data(), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
  posix_spawn(&xvfb, xvfbPath.c_str(), nullptr, nullptr, xargv, environ);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  IdleFigures f;
  for (auto _ : state) f = idleCpu({"QEV_BACKEND=sdl", "DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}, 5.0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  reportIdle(state, f);
}
BENCHMARK(BM_IdleCpuSdlXvfb)->Iterations(1)->Unit(benchmark::kSecond);

host::LResult emptyProc(host::Window w, unsigned m, host::WParam wp, host::LParam lp) {
  return host::defWindowProc(w, m, wp, lp);
}

struct HeadlessHome : ProgramFolder {
  HeadlessHome() {
    setenv("QEV_BACKEND", "headless", 1);
    host::reloadSettings();
  }
};

// The peer figure: one posted message dispatched to a procedure that does nothing.
void BM_EmptyHostDispatch(benchmark::State& state) {
  HeadlessHome home;
  host::initialize();
  host::registerClass(u"BENCH", emptyProc);
  host::Window w = host::createWindow(u"BENCH", u"", 0, 0, 480, 800);
  for (auto _ : state) {
    host::postMessage(w, host::MSG_KEYDOWN, host::VK_LEFT, 0);
    benchmark::DoNotOptimize(host::headless::pump());
  }
  state.SetItemsProcessed(state.iterations());
  host::shutdown();
}
BENCHMARK(BM_EmptyHostDispatch);

// One key down through the window procedure, the application and the empty
// window stack, including the repaint check that follows each event.
void BM_ShellKeyDispatch(benchmark::State& state) {
  HeadlessHome home;
  host::initialize();
  TAppShell shell;
  if (!shell.init()) {
    for (auto _ : state) {
    }
    state.SkipWithError("the shell did not start");
    host::shutdown();
    return;
  }
  auto shellStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    host::headless::keyDown(host::VK_LEFT);
    benchmark::DoNotOptimize(host::headless::pump());
  }
  double shellSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - shellStart).count();
  state.SetItemsProcessed(state.iterations());

  // The peer in the same run: as many bare dispatches to a window that does nothing.
  host::registerClass(u"BENCH", emptyProc);
  host::Window peer = host::createWindow(u"BENCH", u"", 0, 0, 480, 800);
  auto peerStart = std::chrono::steady_clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    host::postMessage(peer, host::MSG_KEYDOWN, host::VK_LEFT, 0);
    benchmark::DoNotOptimize(host::headless::pump());
  }
  double peerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - peerStart).count();
  if (peerSeconds > 0) state.counters["ratio_to_empty_dispatch"] = shellSeconds / peerSeconds;
  shell.exit();
  host::shutdown();
}
BENCHMARK(BM_ShellKeyDispatch);

}  // namespace

BENCHMARK_MAIN();
