#pragma once
// The client as a user meets it: started by scripts/run (which starts the
// stand-in service and points the client at it) in a window on a virtual X
// display, driven by real X input events and read back from the screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/NginxServer.h"
#include "support/ProcessTools.h"
#include "support/TempProgramFolder.h"
#include "support/XvfbServer.h"

namespace qevtest {

using namespace qevtest::process;

// scripts/run with the build of these tests, its program folder a fresh
// temporary one and its stand-in on a free port, showing on a virtual display.
class ClientWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwininfo", "/usr/bin/xwd",
                             "/usr/bin/python3"}) {
      if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
    }
    ASSERT_TRUE(xvfb_.start("640x900x24", {"-wr"}));
    dpy_ = "DISPLAY=" + xvfb_.display() + " ";
    ASSERT_TRUE(eventually([&] { return !runAndRead(dpy_ + "xwininfo -root 2>/dev/null").empty(); }, 30000));
  }

  void TearDown() override {
    if (run_ > 0) {
      kill(run_, SIGTERM);
      if (!waitExit(run_, 30000)) ADD_FAILURE() << "scripts/run did not end on SIGTERM";
    }
  }

  // Starts scripts/run; false (with what it said) when no window shows.
  bool startClient(bool noticeSeen) {
    if (noticeSeen) folder_.write("MESSGABOX_ID_INIT", "OK");
    // The port was free when asked for; another test may take it before the
    // stand-in listens, and the run then ends at once: try a fresh one.
    for (int attempt = 1;; ++attempt) {
      int port = qevtest::freeLoopbackPort();
      if (port <= 0) return false;
      run_ = spawn({"bash", std::string(QEV_SOURCE_DIR) + "/scripts/run"},
                   {"QEV_RUN_BUILD=" + std::string(QEV_BINARY_DIR), "QEV_HOME=" + folder_.path(),
                    "QEV_STANDIN_PORT=" + std::to_string(port), "QEV_BACKEND=sdl", "SDL_VIDEODRIVER=x11",
                    "DISPLAY=" + xvfb_.display(), "QEV_LOG=1",
                    // the X and SDL libraries keep memory to the end
                    "ASAN_OPTIONS=detect_leaks=0"},
                   folder_.path() + "run.out");
      if (run_ <= 0) return false;
      bool ended = false;
      bool shown = windowShows(ended);
      if (ended) {
        run_ = -1;
        if (attempt < 3 && runOutput().find("Address already in use") != std::string::npos) continue;
        ADD_FAILURE() << "scripts/run ended; it said: " << said();
        return false;
      }
      if (!shown) {
        ADD_FAILURE() << "no window; scripts/run said: " << said();
        return false;
      }
      break;
    }
    // The run says where the client's debug log goes: a file of the program
    // folder, so that the terminal keeps the run's lines and the stand-in's.
    const std::string logLine = "run: the client started; its debug log goes to " + folder_.path() + "debug.log";
    EXPECT_TRUE(eventually([&] { return runOutput().find(logLine) != std::string::npos; }, 10000)) << said();
    return placeWindow();
  }

  // Waits (at most 60 s) for the window of the program that run_ names;
  // false, with `ended` set, when the program ended first.
  bool windowShows(bool& ended) {
    ended = false;
    return eventually(
        [&] {
          int status = 0;
          if (waitpid(run_, &status, WNOHANG) == run_) return ended = true;
          window_ = runAndRead(dpy_ + "xdotool search --onlyvisible --name '^QEV$' 2>/dev/null");
          return !window_.empty();
        },
        60000);
  }
  // Where the window found stands on the display; it must be 480 x 800.
  bool placeWindow() {
    window_ = window_.substr(0, window_.find('\n'));
    std::string info = runAndRead(dpy_ + "xwininfo -id " + window_);
    auto field = [&](const char* name) {
      size_t at = info.find(name);
      return at == std::string::npos ? -1 : std::stoi(info.substr(at + std::string(name).size()));
    };
    originX_ = field("Absolute upper-left X:");
    originY_ = field("Absolute upper-left Y:");
    EXPECT_EQ(field("Width:"), 480) << info;
    EXPECT_EQ(field("Height:"), 800) << info;
    return originX_ >= 0 && originY_ >= 0;
  }

  // What the run printed (scripts/run's lines and the stand-in's console;
  // the client's own output when the program was started by itself).
  std::string runOutput() const { return folder_.read("run.out"); }
  // The client's debug log, which scripts/run writes to the program folder.
  std::string clientLog() const { return folder_.read("debug.log"); }
  // Both, for the messages of failed checks.
  std::string said() const {
    const std::string log = clientLog();
    return runOutput() + (log.empty() ? "" : "\n-- the client's debug log (debug.log):\n" + log);
  }

  // One screenshot of the display.
  std::string shot() const { return runAndRead(dpy_ + "xwd -root -silent"); }
  // Waits for the screen to stand still (a transition over, the page ready
  // for input): two screenshots a moment apart are the same.
  void settled() const {
    std::string last = shot();
    EXPECT_TRUE(eventually(
        [&] {
          usleep(150 * 1000);
          std::string now = shot();
          const bool same = now == last;
          last = std::move(now);
          return same;
        },
        30000));
  }
  // Gives the input, then waits until what `read` takes off the screen
  // differs from what it took just before the input and `done` accepts it,
  // and for the screen to stand still; answers the last reading. The reading
  // to compare with is taken before the input, so that a change that comes
  // at once is never missed. Every wait for a screen to change goes through
  // here.
  template <class Input, class Read, class Done>
  auto inputThenChange(Input&& input, Read&& read, Done&& done) {
    const auto before = read(shot());
    input();
    auto now = before;
    EXPECT_TRUE(eventually(
        [&] {
          now = read(shot());
          return now != before && done(now);
        },
        30000))
        << said();
    settled();
    return read(shot());
  }
  // The input, then a screen that differs from the one before it, settled.
  template <class Input>
  void nextScreen(Input&& input) {
    inputThenChange(input, [](const std::string& dump) { return dump; }, [](const std::string&) { return true; });
  }

  // The bright pixels of the title (the page's heading on the navy bar).
  int titleSignature(const std::string& dump) const { return whitePixels(dump, 104, 8, 376, 52); }
  // Gives the input and waits for another title (a page's heading drawn)
  // and the page to settle; the new signature.
  template <class Input>
  int nextTitle(Input&& input) {
    return inputThenChange(
        input, [&](const std::string& dump) { return titleSignature(dump); }, [](int now) { return now > 50; });
  }

  // A pixel of the client's window in a screenshot, at window coordinates.
  std::optional<uint32_t> at(const std::string& dump, int x, int y) const {
    return xwdPixel(dump, originX_ + x, originY_ + y);
  }
  // Pixels of a window rectangle whose brightness (the sum of the three
  // channels) is below `below` or, with below = false, at least `from`.
  int pixelsBy(const std::string& dump, int x0, int y0, int x1, int y1, bool below, int level) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::optional<uint32_t> p = at(dump, x, y);
        if (!p) continue;
        const int sum = ((*p >> 16) & 0xFF) + ((*p >> 8) & 0xFF) + (*p & 0xFF);
        if (below ? sum < level : sum >= level) ++n;
      }
    return n;
  }
  int darkPixels(const std::string& dump, int x0, int y0, int x1, int y1) const {
    return pixelsBy(dump, x0, y0, x1, y1, true, 3 * 0xA0);
  }
  int whitePixels(const std::string& dump, int x0, int y0, int x1, int y1) const {
    return pixelsBy(dump, x0, y0, x1, y1, false, 3 * 0xF0);
  }

  // Pixels of a window rectangle drawn in the accent blue (the rank numbers).
  // The first ranking row's rank "1" in its units cell (424, 112, 54, 80)
  // gives about 70 accent pixels; nothing else there is accent.
  static constexpr int kRankOnePixels = 40;
  int accentPixels(const std::string& dump, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::optional<uint32_t> p = at(dump, x, y);
        if (p && (*p & 0xFF) > ((*p >> 16) & 0xFF) + 0x60) ++n;
      }
    return n;
  }
  // Whether the numeric keypad stands open: its done key at the bottom
  // right in the accent blue.
  bool padUp(const std::string& dump) const { return accentPixels(dump, 330, 670, 460, 735) > 3000; }
  // Whether the tab's face (the top strip) is the light face of the selected tab.
  bool tabSelected(const std::string& dump, int tab) const {
    std::optional<uint32_t> p = at(dump, tab * 160 + 8, 8);
    return p && ((*p >> 16) & 0xFF) + ((*p >> 8) & 0xFF) + (*p & 0xFF) > 3 * 0xE0;
  }

  // Real input: a left click and a key stroke at the window.
  void click(int x, int y) const {
    runAndRead(dpy_ + "xdotool mousemove " + std::to_string(originX_ + x) + " " + std::to_string(originY_ + y) +
               " click 1");
  }
  void key(const std::string& name) const { runAndRead(dpy_ + "xdotool key --window " + window_ + " " + name); }
  // Digits typed one key press each (the handset's digit keys).
  void keys(const std::string& digits) const {
    for (char d : digits) key(std::string(1, d));
  }
  // The end key closes the client; the run ends with status 0.
  void endByTheEndKey() {
    key("End");
    EXPECT_EQ(waitExit(run_, 30000), std::optional<int>(0)) << said();
    run_ = -1;
  }
  // A press held down (released by release()).
  void hold(int x, int y) const {
    runAndRead(dpy_ + "xdotool mousemove " + std::to_string(originX_ + x) + " " + std::to_string(originY_ + y) +
               " mousedown 1");
  }
  void release() const { runAndRead(dpy_ + "xdotool mouseup 1"); }
  // Whether the pixel shows the pressed face: the accent-strong fill 0x3175C6.
  bool pressedAt(const std::string& dump, int x, int y) const {
    std::optional<uint32_t> p = at(dump, x, y);
    if (!p) return false;
    const int r = (*p >> 16) & 0xFF, g = (*p >> 8) & 0xFF, b = *p & 0xFF;
    return r < 0x48 && g > 0x60 && g < 0x88 && b > 0xB0;
  }

  qevtest::XvfbServer xvfb_;
  qevtest::TempProgramFolder folder_;
  std::string dpy_;
  std::string window_;
  int originX_ = -1, originY_ = -1;
  pid_t run_ = -1;
};

}  // namespace qevtest
