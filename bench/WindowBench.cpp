// The client in its SDL window beside the smallest SDL program that shows a
// 480 x 800 window the usual way, through a renderer (bench/peers): the peak
// memory of the idle client, and the time from the start of the process to
// its first frame on the screen. Both run on one virtual X display, in turn,
// several times; the medians are compared. The first frame is seen through
// Xlib: the window is viewable and its centre shows the black frame instead
// of the white root behind it.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/XvfbServer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double firstFrameMs = -1;
  double peakMiB = -1;
};

// Starts a program with extra environment entries (replacing inherited ones
// of the same name); its output is dropped.
pid_t spawnWith(const std::string& program, const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& x : extra) replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = program;
  char* argv[] = {exe.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Whether a viewable top-level window of that name shows black at its centre.
bool showsBlackFrame(Display* x, const char* name) {
  Window root = DefaultRootWindow(x), parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, root, &root, &parent, &children, &count)) return false;
  bool shown = false;
  for (unsigned i = 0; i < count && !shown; ++i) {
    char* title = nullptr;
    if (!XFetchName(x, children[i], &title) || !title) continue;
    const bool named = std::strcmp(title, name) == 0;
    XFree(title);
    XWindowAttributes a;
    if (!named || !XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
    if (XImage* image = XGetImage(x, children[i], a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap)) {
      shown = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0;
      XDestroyImage(image);
    }
  }
  if (children) XFree(children);
  return shown;
}

// The peak resident size of a running process, in MiB; -1 when unknown.
double peakMiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

// Starts the program, waits for its first frame, lets it idle for a second,
// takes its peak memory and ends it.
Run measure(Display* x, const std::string& program, const std::vector<std::string>& env, const char* title) {
  Run run;
  const Clock::time_point start = Clock::now();
  pid_t pid = spawnWith(program, env);
  if (pid <= 0) return run;
  while (Clock::now() - start < std::chrono::seconds(10)) {
    if (showsBlackFrame(x, title)) {
      run.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return run;  // it ended on its own
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  run.peakMiB = peakMiB(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  // The next program starts on an empty screen.
  while (Clock::now() - start < std::chrono::seconds(20) && showsBlackFrame(x, title))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return run;
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_WindowBesideARendererPeer(benchmark::State& state) {
  qevtest::XvfbServer xvfb;
  if (qevtest::XvfbServer::program().empty() || !xvfb.start("640x900x24", {"-wr"})) {
    for (auto _ : state) {
    }
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  XSetErrorHandler(ignoreXErrors);
  Display* x = XOpenDisplay(xvfb.display().c_str());
  if (!x) {
    for (auto _ : state) {
    }
    state.SkipWithError("cannot reach the virtual display");
    return;
  }
  const std::string home =
      std::filesystem::temp_directory_path() / ("qev-bench-window-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  const std::vector<std::string> displayEnv = {"DISPLAY=" + xvfb.display(), "SDL_VIDEODRIVER=x11"};
  std::vector<std::string> clientEnv = displayEnv;
  clientEnv.insert(clientEnv.end(), {"QEV_HOME=" + home, "QEV_BACKEND=sdl", "QEV_LOG=0"});

  std::vector<double> clientMs, peerMs, clientMiB, peerMiB;
  bool failed = false;
  for (auto _ : state) {
    for (int round = 0; round < 5 && !failed; ++round) {
      Run peer = measure(x, QEV_SDL_PEER, displayEnv, "peer");
      Run client = measure(x, QEV_EXECUTABLE, clientEnv, "QEV");
      failed = peer.firstFrameMs < 0 || client.firstFrameMs < 0 || peer.peakMiB < 0 || client.peakMiB < 0;
      peerMs.push_back(peer.firstFrameMs);
      clientMs.push_back(client.firstFrameMs);
      peerMiB.push_back(peer.peakMiB);
      clientMiB.push_back(client.peakMiB);
    }
  }
  XCloseDisplay(x);
  std::filesystem::remove_all(home);
  if (failed) {
    state.SkipWithError("a program showed no frame");
    return;
  }
  const double cMiB = median(clientMiB), pMiB = median(peerMiB), cMs = median(clientMs), pMs = median(peerMs);
  state.counters["client_peak_MiB"] = cMiB;
  state.counters["peer_peak_MiB"] = pMiB;
  state.counters["peak_ratio"] = cMiB / pMiB;
  state.counters["peak_goal"] = 1.0 / 3.0;
  state.counters["client_first_frame_ms"] = cMs;
  state.counters["peer_first_frame_ms"] = pMs;
  state.counters["first_frame_ratio"] = cMs / pMs;
  state.counters["first_frame_goal"] = 1.0;
}
BENCHMARK(BM_WindowBesideARendererPeer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
