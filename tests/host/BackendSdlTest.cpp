// The SDL backend: its key table, and a real window under Xvfb when the
// X server is installed.
#include "host/BackendSdl.h"
#include "host/Host.h"
#include "host/ImageDecode.h"
#include "host/Settings.h"
#include "support/LogCapture.h"
#include "support/SdlUnderXvfb.h"
#include "support/TempProgramFolder.h"
#include "support/X11Client.h"
#include "support/XvfbServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace host;

namespace {

TEST(BackendSdlKeys, KeysMapToTheirVirtualKeysAndOthersAreDropped) {
  struct Case {
    int keycode;
    int scancode;
    unsigned vk;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
      {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
      {SDLK_0, SDL_SCANCODE_0, 48},
      {SDLK_9, SDL_SCANCODE_9, 57},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
      {SDLK_KP_1, SDL_SCANCODE_KP_1, 97},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
      {SDLK_INSERT, SDL_SCANCODE_KP_0, 96},  // keypad without NumLock
      {SDLK_END, SDL_SCANCODE_END, VK_END},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDLK_F1, SDL_SCANCODE_F1, 112},
      {SDLK_F2, SDL_SCANCODE_F2, 113},
      {SDLK_F4, SDL_SCANCODE_F4, 115},
      {SDLK_F3, SDL_SCANCODE_F3, 0},
      {SDLK_a, SDL_SCANCODE_A, 0},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 0},
      {SDLK_HOME, SDL_SCANCODE_HOME, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BackendSdl::virtualKey(c.keycode, c.scancode), c.vk) << SDL_GetKeyName(c.keycode);
}

std::vector<std::pair<unsigned, WParam>> g_seen;
LResult recordProc(Window w, unsigned m, WParam wp, LParam lp) {
  g_seen.push_back({m, wp});
  return defWindowProc(w, m, wp, lp);
}

// Takes messages until one of the kind arrives or the loop has nothing more.
bool takeUntil(unsigned kind, Message* out) {
  for (int i = 0; i < 1000; ++i) {
    if (!peekMessage(out, true)) return false;
    if (out->message == kind) return true;
    dispatchMessage(out);
  }
  return false;
}

// Runs in a child process: the X and D-Bus libraries that SDL loads keep
// allocations to the end, which the leak checker of a sanitized build would
// count against the test program.
void runSdlWindowChecks(const std::string& display) {
  qevtest::TempProgramFolder folder;
  ASSERT_TRUE(qevtest::startSdlHost(folder, display));
  EXPECT_EQ(backendName(), "sdl");
  BackendSdl* sdl = BackendSdl::running();
  ASSERT_NE(sdl, nullptr);
  ASSERT_NE(sdl->window(), nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl->window(), &w, &h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 800);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl->window()), "QEV");

  ASSERT_TRUE(registerClass(u"QEVSDL", recordProc));
  Window main = createWindow(u"QEVSDL", u"", 0, 0, 480, 800);
  ASSERT_NE(main, nullptr);
  showWindow(main, SW_SHOWNORMAL);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl->window()) & SDL_WINDOW_SHOWN);
  primarySurface()[0] = 0xF800;
  present(Rect{0, 0, primaryWidth(), primaryHeight()});
  EXPECT_EQ(sdl->presents(), 1);
  // The window follows a turned screen.
  setPrimaryRotated(true);
  present(Rect{0, 0, primaryWidth(), primaryHeight()});
  SDL_GetWindowSize(sdl->window(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 480);
  setPrimaryRotated(false);
  present(Rect{0, 0, 1, 1});
  EXPECT_EQ(sdl->presents(), 3);

  // SDL events become messages for the main window.
  SDL_Event ev;
  SDL_zero(ev);
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_ESCAPE;
  ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&ev);
  SDL_zero(ev);
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_a;
  ev.key.keysym.scancode = SDL_SCANCODE_A;
  SDL_PushEvent(&ev);  // not passed on
  SDL_zero(ev);
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = 30;
  ev.button.y = 40;
  SDL_PushEvent(&ev);
  Message msg;
  ASSERT_TRUE(takeUntil(MSG_KEYDOWN, &msg));
  EXPECT_EQ(msg.window, main);
  EXPECT_EQ(msg.wParam, static_cast<WParam>(VK_ESCAPE));
  ASSERT_TRUE(peekMessage(&msg, true));
  EXPECT_EQ(msg.message, static_cast<unsigned>(MSG_LBUTTONDOWN));
  EXPECT_EQ(msg.lParam, makePointParam(30, 40));

  // Waiting: a post from another thread and a timer both end it.
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    postMessage(main, 0x400, 1, 0);
  });
  Message posted;
  bool gotPost = false;
  for (int i = 0; i < 100 && !gotPost; ++i) {
    waitMessage();
    while (!gotPost && peekMessage(&posted, true)) gotPost = posted.message == 0x400;
  }
  poster.join();
  EXPECT_TRUE(gotPost);
  setTimer(main, 1, 15, nullptr);
  bool gotTimer = false;
  for (int i = 0; i < 100 && !gotTimer; ++i) {
    waitMessage();
    while (!gotTimer && peekMessage(&msg, true)) gotTimer = msg.message == MSG_TIMER;
  }
  EXPECT_TRUE(gotTimer);

  // Closing the window destroys the main window.
  g_seen.clear();
  SDL_zero(ev);
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  peekMessage(&msg, false);
  bool destroyed = false;
  for (auto& s : g_seen) destroyed = destroyed || s.first == MSG_DESTROY;
  EXPECT_TRUE(destroyed);

  shutdown();
}

TEST(BackendSdlWindow, ShowsTheSurfaceAndTurnsEventsIntoMessagesUnderXvfb) {
  if (qevtest::XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start());
  qevtest::runInChild([&] { runSdlWindowChecks(server.display()); });
}

TEST(BackendSdlScale, TheScaleIsCutToWhatTheScreenHolds) {
  struct Case {
    int wanted, width, height, areaWidth, areaHeight, scale;
  } cases[] = {
      {1, 480, 800, 1920, 1080, 1}, {3, 480, 800, 1920, 1080, 1}, {2, 480, 800, 1920, 1600, 2},
      {3, 480, 800, 1920, 1700, 2}, {8, 480, 800, 4000, 8000, 8}, {2, 800, 480, 1920, 1080, 2},
      {3, 800, 480, 1920, 1080, 2}, {2, 480, 800, 100, 100, 1}, {0, 480, 800, 1920, 1080, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BackendSdl::fittingScale(c.wanted, c.width, c.height, c.areaWidth, c.areaHeight), c.scale)
        << c.wanted << " for " << c.width << "x" << c.height << " on " << c.areaWidth << "x" << c.areaHeight;
}

// Whether a library of the OpenGL stack is mapped into this process.
bool openGlLoaded() {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (!maps) return false;
  char line[4096];
  bool found = false;
  while (fgets(line, sizeof line, maps)) {
    std::string l = line;
    found = found || l.find("libGL") != std::string::npos || l.find("libEGL") != std::string::npos ||
            l.find("_dri.so") != std::string::npos;
  }
  fclose(maps);
  return found;
}

// On a 1000 x 1700 screen: scale 3 does not fit, 2 does; the surface reaches
// the window's own surface converted and scaled, with no renderer and no
// OpenGL library behind it.
void runWindowSurfaceChecks(const std::string& display) {
  qevtest::TempProgramFolder folder;
  folder.write("settings.ini", "scale = 3\n");
  setenv("QEV_BACKEND", "sdl", 1);
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  reloadSettings();
  ASSERT_TRUE(initialize());
  BackendSdl* sdl = BackendSdl::running();
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(sdl->scale(), 2);
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl->window(), &w, &h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 1600);

  ASSERT_TRUE(registerClass(u"QEVSURFACE", recordProc));
  Window main = createWindow(u"QEVSURFACE", u"", 0, 0, 480, 800);
  ASSERT_NE(main, nullptr);
  showWindow(main, SW_SHOWNORMAL);
  std::fill(primarySurface(), primarySurface() + primaryPitchPixels() * primaryHeight(), 0);
  primarySurface()[0] = 0xF800;
  primarySurface()[799 * primaryPitchPixels() + 479] = 0x001F;
  present(Rect{0, 0, primaryWidth(), primaryHeight()});
  EXPECT_EQ(SDL_GetRenderer(sdl->window()), nullptr);
  SDL_Surface* shown = SDL_GetWindowSurface(sdl->window());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->format->BytesPerPixel, 4);
  ASSERT_GE(shown->w, 960);
  ASSERT_GE(shown->h, 1600);
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch)[x];
  };
  const uint32_t red = SDL_MapRGB(shown->format, 255, 0, 0), blue = SDL_MapRGB(shown->format, 0, 0, 255);
  const uint32_t black = SDL_MapRGB(shown->format, 0, 0, 0);
  EXPECT_EQ(pixel(0, 0), red);
  EXPECT_EQ(pixel(1, 1), red);
  EXPECT_EQ(pixel(2, 0), black);
  EXPECT_EQ(pixel(0, 2), black);
  EXPECT_EQ(pixel(958, 1598), blue);
  EXPECT_EQ(pixel(959, 1599), blue);
  EXPECT_EQ(pixel(957, 1599), black);
  // Every RGB565 value shows as SDL maps its channels widened to 8 bits:
  // the surface pixel at (x, y) holds the value y * pitch + x.
  auto mapped = [&](uint32_t v) {
    return SDL_MapRGB(shown->format, static_cast<uint8_t>(expand5(v >> 11)),
                      static_cast<uint8_t>(expand6((v >> 5) & 63)), static_cast<uint8_t>(expand5(v & 31)));
  };
  auto wrongValues = [&](int scale) {
    for (uint32_t v = 0; v < 65536; ++v) primarySurface()[v] = static_cast<uint16_t>(v);
    present(Rect{0, 0, primaryWidth(), primaryHeight()});
    shown = SDL_GetWindowSurface(sdl->window());
    int wrong = 0;
    for (uint32_t v = 0; v < 65536 && shown; ++v) {
      const int x = static_cast<int>(v) % primaryPitchPixels(), y = static_cast<int>(v) / primaryPitchPixels();
      wrong += pixel(scale * x, scale * y) != mapped(v);
    }
    return shown ? wrong : -1;
  };
  EXPECT_EQ(wrongValues(2), 0);

  // Turned, the window is 800 x 480 again: scale 2 would not fit 1000 wide.
  setPrimaryRotated(true);
  present(Rect{0, 0, primaryWidth(), primaryHeight()});
  EXPECT_EQ(sdl->scale(), 1);
  SDL_GetWindowSize(sdl->window(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 480);
  // At scale 1 the channels are widened eight pixels at a time: every
  // value again, and a part of the screen whose rows end between those
  // eights changes nothing beside it.
  EXPECT_EQ(wrongValues(1), 0);
  std::fill(primarySurface(), primarySurface() + primaryPitchPixels() * primaryHeight(), 0xFFFF);
  present(Rect{3, 5, 22, 7});
  ASSERT_NE(shown = SDL_GetWindowSurface(sdl->window()), nullptr);
  int wrongPart = 0;
  for (int y = 4; y <= 7; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool inside = x >= 3 && x < 22 && y >= 5 && y < 7;
      wrongPart += pixel(x, y) != mapped(inside ? 0xFFFF : static_cast<uint32_t>(y * primaryPitchPixels() + x));
    }
  }
  EXPECT_EQ(wrongPart, 0);
  setPrimaryRotated(false);
  EXPECT_FALSE(openGlLoaded());
  shutdown();
}

TEST(BackendSdlWindow, PresentsThroughTheWindowSurfaceAtAScaleThatFitsUnderXvfb) {
  if (qevtest::XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start("1000x1700x24"));
  qevtest::runInChild([&] { runWindowSurfaceChecks(server.display()); });
}

// Between two waits the loop leaves out its looks at the X connection while
// the last wait found nothing there. X input must still arrive: an event
// that a request of ours took in from the socket after that wait (a present
// waits for the server's answer), and one that comes to a loop that goes on
// peeking without ever waiting. The input is the window manager's close,
// sent from a second connection, which ends in the main window's destroy.
enum class Arrival { TakenInByAPresent, ToALoopThatOnlyPeeks };

void runQuietConnectionChecks(const std::string& display, Arrival arrival) {
  qevtest::TempProgramFolder folder;
  ASSERT_TRUE(qevtest::startSdlHost(folder, display));
  BackendSdl* sdl = BackendSdl::running();
  ASSERT_NE(sdl, nullptr);
  const unsigned long xWindow = qevtest::x11WindowOf(sdl->window());
  ASSERT_NE(xWindow, 0u);
  ASSERT_TRUE(registerClass(u"QEVQUIET", recordProc));
  Window main = createWindow(u"QEVQUIET", u"", 0, 0, 480, 800);
  ASSERT_NE(main, nullptr);
  showWindow(main, SW_SHOWNORMAL);
  present(Rect{0, 0, primaryWidth(), primaryHeight()});
  Message msg;
  while (peekMessage(&msg, true)) dispatchMessage(&msg);
  qevtest::X11Client other(display);
  ASSERT_TRUE(other.open());
  // A wait that ends by its timer with nothing on the connection.
  setTimer(main, 1, 5, nullptr);
  bool timed = false;
  while (!timed) {
    waitMessage();
    while (!timed && peekMessage(&msg, true)) timed = msg.message == MSG_TIMER;
  }
  killTimer(main, 1);
  g_seen.clear();
  const auto destroyed = [] {
    return std::any_of(g_seen.begin(), g_seen.end(), [](const auto& s) { return s.first == MSG_DESTROY; });
  };
  // Whatever happens, the loop is woken after two seconds.
  std::atomic<bool> over{false};
  std::thread watchdog([main, &over] {
    for (int i = 0; i < 200 && !over; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    postMessage(main, 0x401, 0, 0);
  });
  bool gaveUp = false;
  if (arrival == Arrival::TakenInByAPresent) {
    other.sendClose(xWindow);
    present(Rect{0, 0, 1, 1});
    while (!destroyed() && !gaveUp) {
      waitMessage();
      while (peekMessage(&msg, true)) {
        gaveUp = gaveUp || msg.message == 0x401;
        dispatchMessage(&msg);
      }
    }
  } else {
    std::thread sender([&] { other.sendClose(xWindow); });
    while (!destroyed() && !gaveUp) {
      if (peekMessage(&msg, true)) {
        gaveUp = msg.message == 0x401;
        dispatchMessage(&msg);
      }
    }
    sender.join();
  }
  over = true;
  watchdog.join();
  EXPECT_TRUE(destroyed());
  shutdown();
}

TEST(BackendSdlWindow, XInputArrivesBetweenWaitsThatFoundTheConnectionQuietUnderXvfb) {
  if (qevtest::XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start());
  for (Arrival arrival : {Arrival::TakenInByAPresent, Arrival::ToALoopThatOnlyPeeks}) {
    SCOPED_TRACE(arrival == Arrival::TakenInByAPresent ? "taken in by a present" : "to a loop that only peeks");
    qevtest::runInChild([&] { runQuietConnectionChecks(server.display(), arrival); });
  }
}

// Without a display the start fails and says why: the display named could
// not be opened (whichever driver SDL tried), or none is named. SDL would
// otherwise fall back to a driver that shows nothing.
TEST(BackendSdlWindow, WithoutADisplayTheStartFailsAndSaysWhy) {
  struct Case {
    const char* what;
    const char* driver;   // SDL_VIDEODRIVER, or null
    const char* display;  // DISPLAY, or null
    const char* wayland;  // WAYLAND_DISPLAY, or null
    const char* said;
  } cases[] = {
      {"an X display that does not answer", nullptr, ":999999", nullptr,
       "the display could not be opened (DISPLAY=:999999)"},
      {"the same through the x11 driver", "x11", ":999999", nullptr,
       "the display could not be opened (DISPLAY=:999999)"},
      {"a Wayland display that is not there", nullptr, nullptr, "qev-none-0",
       "the display could not be opened (WAYLAND_DISPLAY=qev-none-0)"},
      {"none named", nullptr, nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY names one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qevtest::runInChild([&c] {
      qevtest::TempProgramFolder folder;
      setenv("QEV_BACKEND", "sdl", 1);
      auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
      put("SDL_VIDEODRIVER", c.driver);
      put("DISPLAY", c.display);
      put("WAYLAND_DISPLAY", c.wayland);
      reloadSettings();
      qevtest::LogCapture log;
      EXPECT_FALSE(initialize());
      const std::string text = log.take();
      EXPECT_EQ(backendName(), "");
      EXPECT_NE(text.find(c.said), std::string::npos) << text;
    });
  }
}

}  // namespace
