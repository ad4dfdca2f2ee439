/*
 * Starts the shell on the headless backend for each test, with an application behind it that notes
 * events, repaints and activations before the base class handles them. The shell creates the
 * application itself through a factory function, so the recorder leaves its address in a static
 * pointer, which SetUp reads after init. SetUp then pumps the start-up messages and empties the
 * event and repaint lists, so a test finds there what it caused itself. TearDown exits the shell
 * while the host is still up.
 */
#pragma once
// The shell started on the headless backend with an application that records
// what reaches it: the fixture of the shell's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/TEvent.h"
#include "base/TRectangle.h"
#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "platform/ZimPlatform.h"
#include "shell/TAppShell.h"
#include "shell/TMainWindow.h"
#include "support/HeadlessStart.h"
#include "support/TempProgramFolder.h"
#include "ui/TApplication.h"
#include "ui/TWindowStack.h"

namespace shelltest {

struct Seen {
  int type;
  int subType;
  intptr_t data;
  bool operator==(const Seen&) const = default;
};

// An application that records what reaches it and can mark an area dirty
// for each event, as a window would.
class RecordingApp : public TApplication {
 public:
  static inline RecordingApp* last = nullptr;
  RecordingApp() { last = this; }
  ~RecordingApp() override {
    // Cleared only by the instance it points to, so destroying an older one does not lose a newer
    // one.
    if (last == this) last = nullptr;
  }

  bool processEvent(TEvent& event) override {
    events.push_back(Seen{event.getType(), event.getSubType(), event.getArgument()});
    // The rectangle starts invalid, so nothing is marked until a test sets it; from then on every
    // event marks it.
    if (dirtyOnEvent.isValid()) getWindowStack()->addDirtyRect(dirtyOnEvent);
    return TApplication::processEvent(event);
  }
  bool repaint() override {
    TRectangle dirty;
    // Read before the base class paints, while the area is still there.
    getWindowStack()->getDirtyRect(dirty);
    repaints.push_back(dirty);
    return TApplication::repaint();
  }
  void onActivate(int x, int y) override {
    ++activations;
    TApplication::onActivate(x, y);
  }
  void onDeactivate(int x, int y) override {
    ++deactivations;
    TApplication::onDeactivate(x, y);
  }
  // The key values of the key-down events seen.
  std::vector<int> keysDown() const {
    std::vector<int> keys;
    for (const Seen& e : events)
      if (e.type == 0 && e.subType == 0) keys.push_back(static_cast<int>(e.data));
    return keys;
  }

  std::vector<Seen> events;
  std::vector<TRectangle> repaints;
  TRectangle dirtyOnEvent{-1, -1, -1, -1};
  int activations = 0;
  int deactivations = 0;
};

inline TApplication* makeRecordingApp(int, char**) { return new RecordingApp(); }

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qevtest::startHeadless(folder_));
    ASSERT_EQ(shell_.init(&makeRecordingApp), 1);
    app_ = RecordingApp::last;
    ASSERT_NE(app_, nullptr);
    window_ = shell_.getMainWindow()->getHandle();
    host::headless::pump();
    // The activation counters are not reset here; they count from the start of the shell.
    app_->events.clear();
    app_->repaints.clear();
  }
  void TearDown() override {
    shell_.exit();
    host::shutdown();
    // The mark lives outside the fixture and would otherwise carry over into the next test.
    ZIMPL_setKeypadExecuted(0);
  }
  std::string keypadText() {
    static char buffer[4096];
    ZIMPL_getKeypadStr(buffer, sizeof buffer);
    return buffer;
  }

  qevtest::TempProgramFolder folder_;
  TAppShell shell_;
  RecordingApp* app_ = nullptr;
  host::Window window_ = nullptr;
};

}  // namespace shelltest
