#pragma once
// The client's pages in the program's SDL window on a virtual X display,
// driven by real X input (xdotool, run while the program's loop goes on),
// and the frames the window showed, one per present. A test starts Xvfb (and
// the stand-in, unless its window brings its own) in its own process and runs
// the window in a child (qevtest::runInChild): the X and SDL libraries keep
// memory to the end. Every window test drives the window through this class.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MenuPagesFixture.h"
#include "app/pages/spine/TMainApplication.h"
#include "app/pages/spine/TPageManager.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/PngDump.h"
#include "shell/TAppShell.h"
#include "support/ProcessTools.h"
#include "support/SdlUnderXvfb.h"
#include "support/StandIn.h"
#include "support/TempProgramFolder.h"
#include "support/XvfbServer.h"
#include "ui/TWindowStack.h"

namespace pagestest {

// One frame: the whole primary surface as it was presented.
using Frame = std::vector<uint16_t>;

class PagesWindow {
 public:
  explicit PagesWindow(std::string display) : display_(std::move(display)) {}
  PagesWindow(const PagesWindow&) = delete;
  PagesWindow& operator=(const PagesWindow&) = delete;
  ~PagesWindow() { stop(); }

  // Whether the tools these tests drive the window with are installed.
  static bool toolsPresent() {
    for (const char* tool : {"/usr/bin/xdotool", "/usr/bin/xwininfo", "/usr/bin/python3"})
      if (access(tool, X_OK) != 0) return false;
    return !qevtest::XvfbServer::program().empty();
  }

  // The shell over the SDL backend with every page real, or the pages the
  // factory makes (the data-charges notice seen before), its window found
  // on the display.
  bool start(TPageManager::PageFactory factory = nullptr) {
    if (folder_.copyResources() != 24) return false;
    folder_.write("MESSGABOX_ID_INIT", "OK");
    if (!qevtest::startSdlHost(folder_, display_)) return false;
    TPageManager::setPageFactory(factory);
    if (shell_.init() != 1) return false;
    started_ = true;
    app = TMainApplication::getInstance();
    manager = TPageManager::getInstance();
    std::string id;
    if (!qevtest::process::eventually(
            [&] {
              pumpFor(20);
              id = qevtest::process::runAndRead(dpy() + "xdotool search --onlyvisible --name '^QEV$' 2>/dev/null");
              return !id.empty();
            },
            60000))
      return false;
    id_ = id.substr(0, id.find('\n'));
    const std::string info = qevtest::process::runAndRead(dpy() + "xwininfo -id " + id_);
    auto field = [&](const char* name) {
      size_t at = info.find(name);
      return at == std::string::npos ? -1 : std::stoi(info.substr(at + std::string(name).size()));
    };
    x0_ = field("Absolute upper-left X:");
    y0_ = field("Absolute upper-left Y:");
    return x0_ >= 0 && y0_ >= 0;
  }
  void stop() {
    if (!started_) return;
    started_ = false;
    host::headless::setPresentObserver(nullptr, nullptr);
    shell_.exit();
    TPageManager::setPageFactory(nullptr);
    host::shutdown();
  }
  // The program folder.
  const qevtest::TempProgramFolder& folder() const { return folder_; }

  // Runs an xdotool command line while the program's loop goes on; points
  // written {"at", x, y} in window coordinates become a mousemove there.
  void xdo(const std::vector<std::string>& steps) {
    std::vector<std::string> args{"xdotool"};
    args.insert(args.end(), steps.begin(), steps.end());
    pid_t pid = qevtest::process::spawn(args, {"DISPLAY=" + display_});
    ASSERT_GT(pid, 0);
    for (;;) {
      host::headless::pump();
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      usleep(2000);
    }
    pumpFor(150);
  }
  std::vector<std::string> moveTo(int x, int y) const {
    return {"mousemove", std::to_string(x0_ + x), std::to_string(y0_ + y)};
  }
  void click(int x, int y) {
    std::vector<std::string> s = moveTo(x, y);
    s.insert(s.end(), {"click", "1"});
    xdo(s);
  }
  void key(const std::string& name) { xdo({"key", "--window", id_, name}); }
  // One key stroke for each character (digits), one after the other.
  void keys(const std::string& characters) {
    std::vector<std::string> s{"key", "--window", id_};
    for (char c : characters) s.emplace_back(1, c);
    xdo(s);
  }
  // A press held where (x, y) is, until release().
  void hold(int x, int y) {
    std::vector<std::string> s = moveTo(x, y);
    s.insert(s.end(), {"mousedown", "1"});
    xdo(s);
  }
  void release() { xdo({"mouseup", "1"}); }
  // A stroke from (x, y) in `steps` moves of (dx, dy), `stepMs` apart, then
  // a rest before the release.
  void drag(int x, int y, int dx, int dy, int steps, int stepMs, int restMs = 0) {
    std::vector<std::string> s = moveTo(x, y);
    s.insert(s.end(), {"mousedown", "1"});
    for (int i = 1; i <= steps; ++i) {
      s.insert(s.end(), {"sleep", std::to_string(stepMs / 1000.0)});
      std::vector<std::string> m = moveTo(x + dx * i, y + dy * i);
      s.insert(s.end(), m.begin(), m.end());
    }
    if (restMs > 0) s.insert(s.end(), {"sleep", std::to_string(restMs / 1000.0)});
    s.insert(s.end(), {"mouseup", "1"});
    xdo(s);
  }

  static void pumpFor(int ms) {
    const auto end = qevtest::process::Clock::now() + std::chrono::milliseconds(ms);
    while (qevtest::process::Clock::now() < end) {
      host::headless::pump();
      usleep(2000);
    }
  }
  static bool until(const std::function<bool()>& done, int ms = 30000) {
    const auto end = qevtest::process::Clock::now() + std::chrono::milliseconds(ms);
    while (qevtest::process::Clock::now() < end) {
      host::headless::pump();
      if (done()) return true;
      usleep(2000);
    }
    return done();
  }
  // Page n is on top and takes input (its opening transition is over).
  bool ready(int n) {
    return until([&] { return topIs(n) && inputTaken(); });
  }
  TPage* page(int n) const { return manager->getPage(n); }
  bool topIs(int n) const { return manager->pageOfWindow(app->getWindowStack()->getTopWindow()) == n; }
  // Where a component of page n's form shows now, in window coordinates:
  // its top left corner, its centre.
  CZimPoint originOf(int n, uint32_t id) const {
    CZimPoint at(0, 0);
    if (TComponent* c = page(n) ? page(n)->getForm()->findComponentById(id) : nullptr) c->getAbsolutePosition(at);
    return at;
  }
  CZimPoint centreOf(int n, uint32_t id) const {
    TComponent* c = page(n) ? page(n)->getForm()->findComponentById(id) : nullptr;
    if (!c) return CZimPoint(0, 0);
    const CZimPoint at = originOf(n, id);
    TRectangle r;
    c->getBounds(r);
    return CZimPoint(at.x + r.getWidth() / 2, at.y + r.getHeight() / 2);
  }
  void clickOn(int n, uint32_t id) {
    const CZimPoint p = centreOf(n, id);
    click(p.x, p.y);
  }

  // Every frame presented from here until stopFrames().
  void recordFrames() {
    frames_.clear();
    host::headless::setPresentObserver(&PagesWindow::onPresent, this);
  }
  std::vector<Frame> stopFrames() {
    host::headless::setPresentObserver(nullptr, nullptr);
    return std::move(frames_);
  }
  // What the screen shows now.
  static Frame screen() {
    const uint16_t* p = host::primarySurface();
    return Frame(p, p + static_cast<size_t>(host::primaryPitchPixels()) * host::primaryHeight());
  }
  // Writes a frame beside the test's output, for a look at a failure.
  static std::string keep(const Frame& frame, const std::string& name) {
    const std::string path = ::testing::TempDir() + name + ".png";
    host::writePng565(path, frame.data(), host::primaryWidth(), host::primaryHeight(), host::primaryPitchPixels());
    return path;
  }

  TMainApplication* app = nullptr;
  TPageManager* manager = nullptr;

 protected:
  std::string dpy() const { return "DISPLAY=" + display_ + " "; }
  // Where the window stands on the display.
  int windowX() const { return x0_; }
  int windowY() const { return y0_; }

 private:
  static void onPresent(const host::Rect&, void* self) { static_cast<PagesWindow*>(self)->frames_.push_back(screen()); }

  std::string display_;
  qevtest::TempProgramFolder folder_;
  TAppShell shell_;
  bool started_ = false;
  std::string id_;
  int x0_ = -1, y0_ = -1;
  std::vector<Frame> frames_;
};

// Runs a window test (run, with the display) in a child on a virtual X
// display of its own, the client pointed at a stand-in of its own; skipped
// without Xvfb and xdotool.
inline void inTheWindowAgainstAStandIn(void (*run)(const std::string& display)) {
  if (!PagesWindow::toolsPresent()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  qevtest::XvfbServer xvfb;
  ASSERT_TRUE(xvfb.start("640x900x24", {"-wr"}));
  qevtest::TempProgramFolder standinFolder;
  datatest::StandIn standin(standinFolder.path());
  ASSERT_TRUE(standin.running());
  standin.pointClientHere();
  qevtest::runInChild([&] { run(xvfb.display()); });
  datatest::StandIn::pointClientAway();
}

}  // namespace pagestest
