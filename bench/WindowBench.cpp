// The client in its SDL window, with the built resource files, beside the
// smallest SDL programs that show a 480 x 800 window (bench/peers): one
// presenting through the window surface as the client does (the goals are
// set against it) and one through a renderer. Figures: the peak memory
// after a second of idling, and the time from the start of the process to
// its first frame on the screen; for the client, the frame that shows the
// painted start page (its selected tab face), with the page manager's pause
// before a page shows reported apart and taken off. All run on one virtual
// X display, in alternating runs; the medians are compared, each ratio
// with its least and most run.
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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/pages/spine/TPageManager.h"
#include "support/StandIn.h"
#include "support/TempProgramFolder.h"
#include "support/XvfbServer.h"

#include "BenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// A round starts each program once: a start is one sample, and the start of
// SDL's display connection alone varies by 15-45 ms from one to the next on
// the shared machine, so the window figures take more rounds than the
// batched figures take runs.
constexpr int kRounds = 15;

struct Run {
  double firstFrameMs = -1;
  double peakMiB = -1;
};

// Starts a program with extra environment entries (replacing inherited ones
// of the same name); its output is dropped.
pid_t spawnWith(const std::string& program, const std::vector<std::string>& extra) {
  std::vector<std::string> env = qevbench::environmentWith(extra);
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

// What the first frame of a program shows.
enum class Frame { BLACK, START_PAGE };

// Whether a viewable top-level window of that name shows the frame: black
// at its centre, or the start page's tab strip.
bool showsFrame(Display* x, const char* name, Frame frame) {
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
    auto brightness = [&](int px, int py) {
      XImage* image = XGetImage(x, children[i], px, py, 1, 1, AllPlanes, ZPixmap);
      if (!image) return -1;
      const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
      return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    };
    if (frame == Frame::BLACK) {
      shown = brightness(a.width / 2, a.height / 2) == 0;
    } else {
      // The start page opens on its third tab: that tab's face light, the
      // first one's dark, or both under the busy cover that dims the page
      // while its lists load (the light face then about 0x30 a channel, the
      // dark one under 0x10); a blank white or black surface is neither.
      const int first = brightness(8, 8), third = brightness(328, 8);
      const bool lit = third > 3 * 0xE0 && first >= 0 && first < 3 * 0x80;
      const bool dimmed = third > 3 * 0x20 && first >= 0 && third > 3 * first;
      shown = lit || dimmed;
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
Run measure(Display* x, const std::string& program, const std::vector<std::string>& env, const char* title,
            Frame frame) {
  Run run;
  const Clock::time_point start = Clock::now();
  pid_t pid = spawnWith(program, env);
  if (pid <= 0) return run;
  while (Clock::now() - start < std::chrono::seconds(10)) {
    if (showsFrame(x, title, frame)) {
      run.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return run;  // it ended on its own
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // A program that ended while idling gives no figures.
  if (waitpid(pid, nullptr, WNOHANG) == pid) return Run{};
  run.peakMiB = peakMiB(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  // The next program starts on an empty screen.
  while (Clock::now() - start < std::chrono::seconds(20) && showsFrame(x, title, frame))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return run;
}

void reportRatios(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& peer,
                  double goal, const std::string& prefix) {
  qevbench::reportRatios(state, qevbench::ratiosOf(qevbench::Runs{ours, peer}), goal, prefix);
}

// What both figures run on: a virtual X display, the client's program
// folder (the built resources, the start notice already seen, so that the
// page itself is the first thing painted) and the stand-in service with a
// catalogue of that many running films (0: its own), the client pointed at
// it through the environment it inherits. why says what did not start.
struct Stage {
  explicit Stage(int films) {
    if (qevtest::XvfbServer::program().empty() || !xvfb.start("640x900x24", {"-wr"})) {
      why = "Xvfb is not installed or did not start";
      return;
    }
    XSetErrorHandler(ignoreXErrors);
    x = XOpenDisplay(xvfb.display().c_str());
    if (!x) {
      why = "cannot reach the virtual display";
      return;
    }
    const int resources = folder.copyResources();
    folder.write("MESSGABOX_ID_INIT", "OK");
    standIn = std::make_unique<datatest::StandIn>(folder.path(), false, "", films);
    if (!standIn->running()) {
      why = "the stand-in service did not start";
      return;
    }
    standIn->pointClientHere();
    displayEnv = {"DISPLAY=" + xvfb.display(), "SDL_VIDEODRIVER=x11"};
    clientEnv = displayEnv;
    clientEnv.insert(clientEnv.end(), {"QEV_HOME=" + folder.path(), "QEV_BACKEND=sdl", "QEV_LOG=0"});
    if (resources < 1) failed = "no built resource files";
  }
  ~Stage() {
    if (x) XCloseDisplay(x);
  }
  Run client() { return measure(x, QEV_EXECUTABLE, clientEnv, "QEV", Frame::START_PAGE); }
  Run surfacePeer() { return measure(x, QEV_SURFACE_PEER, displayEnv, "peer", Frame::BLACK); }
  Run rendererPeer() { return measure(x, QEV_RENDERER_PEER, displayEnv, "peer", Frame::BLACK); }

  qevtest::XvfbServer xvfb;
  Display* x = nullptr;
  qevtest::TempProgramFolder folder;
  std::unique_ptr<datatest::StandIn> standIn;
  std::vector<std::string> displayEnv, clientEnv;
  std::string why;     // the stage did not start
  std::string failed;  // a figure could not be taken
};

void BM_WindowBesideSdlPeers(benchmark::State& state) {
  Stage stage(0);
  if (!stage.why.empty()) {
    qevbench::skip(state, stage.why);
    return;
  }
  std::string& failed = stage.failed;
  const double pauseMs = TPageManager::kPauseMs;
  std::vector<double> clientMs, surfaceMs, rendererMs, clientMiB, surfaceMiB, rendererMiB;
  for (auto _ : state) {
    for (int round = 0; round < kRounds && failed.empty(); ++round) {
      // Which program starts a round alternates.
      Run client, surface, renderer;
      if (round % 2) client = stage.client();
      surface = stage.surfacePeer();
      renderer = stage.rendererPeer();
      if (round % 2 == 0) client = stage.client();
      if (client.firstFrameMs < 0 || client.peakMiB < 0) failed = "the client showed no start page";
      if (surface.firstFrameMs < 0 || surface.peakMiB < 0) failed = "the surface peer showed no frame";
      if (renderer.firstFrameMs < 0 || renderer.peakMiB < 0) failed = "the renderer peer showed no frame";
      clientMs.push_back(client.firstFrameMs - pauseMs);
      surfaceMs.push_back(surface.firstFrameMs);
      rendererMs.push_back(renderer.firstFrameMs);
      clientMiB.push_back(client.peakMiB);
      surfaceMiB.push_back(surface.peakMiB);
      rendererMiB.push_back(renderer.peakMiB);
    }
  }
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  state.counters["client_peak_MiB"] = qevbench::median(clientMiB);
  state.counters["surface_peer_peak_MiB"] = qevbench::median(surfaceMiB);
  state.counters["renderer_peer_peak_MiB"] = qevbench::median(rendererMiB);
  state.counters["client_start_page_ms"] = qevbench::median(clientMs) + pauseMs;
  state.counters["pause_ms"] = pauseMs;
  state.counters["surface_peer_first_frame_ms"] = qevbench::median(surfaceMs);
  state.counters["renderer_peer_first_frame_ms"] = qevbench::median(rendererMs);
  // Peak memory at most 1.7 x the surface peer's; the start page, less the
  // pause, at most 1.5 x its first frame.
  reportRatios(state, clientMiB, surfaceMiB, 1 / 1.7, "peak_");
  reportRatios(state, clientMs, surfaceMs, 1 / 1.5, "start_");
  reportRatios(state, clientMiB, rendererMiB, 0, "renderer_peak_");
  reportRatios(state, clientMs, rendererMs, 0, "renderer_start_");
  qevbench::reportContext(state, qevbench::kNoLevel, static_cast<int>(clientMs.size()));
}
BENCHMARK(BM_WindowBesideSdlPeers)->Iterations(1)->Unit(benchmark::kSecond);

// The same peak memory with a catalogue of 5000 films (the stand-in's
// --films): the running list's reply is 6.3 MB, read where it was received
// (re-encoded in place, as far as the 1000 records kept). The posters are
// downloaded by the first start and kept in the program folder; each round
// starts the client and the surface peer once, which of them first
// alternating.
void BM_WindowPeakWith5000Films(benchmark::State& state) {
  constexpr int kFilms = 5000, kLargeRounds = 5;
  Stage stage(kFilms);
  if (!stage.why.empty()) {
    qevbench::skip(state, stage.why);
    return;
  }
  std::string& failed = stage.failed;
  // The first start downloads the posters (not counted).
  if (failed.empty() && stage.client().peakMiB < 0) failed = "the client showed no start page";
  std::vector<double> clientMiB, surfaceMiB;
  for (auto _ : state) {
    for (int round = 0; round < kLargeRounds && failed.empty(); ++round) {
      Run client, surface;
      if (round % 2) client = stage.client();
      surface = stage.surfacePeer();
      if (round % 2 == 0) client = stage.client();
      if (client.peakMiB < 0) failed = "the client showed no start page";
      if (surface.peakMiB < 0) failed = "the surface peer showed no frame";
      clientMiB.push_back(client.peakMiB);
      surfaceMiB.push_back(surface.peakMiB);
    }
  }
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  state.counters["client_peak_MiB"] = qevbench::median(clientMiB);
  state.counters["surface_peer_peak_MiB"] = qevbench::median(surfaceMiB);
  state.counters["films"] = kFilms;
  // At most 1.8 x the surface peer's.
  reportRatios(state, clientMiB, surfaceMiB, 1 / 1.8, "peak_");
  qevbench::reportContext(state, qevbench::kNoLevel, static_cast<int>(clientMiB.size()));
}
BENCHMARK(BM_WindowPeakWith5000Films)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
