#pragma once
// A started headless window system in a temporary program folder, with one
// test window whose procedure records every message it gets.
#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hosttest {

struct Seen {
  host::Window window;
  unsigned message;
  host::WParam wParam;
  host::LParam lParam;
};

inline std::vector<Seen>& seen() {
  static std::vector<Seen> log;
  return log;
}

// Procedures may react to messages through this hook.
using Reaction = host::LResult (*)(host::Window, unsigned, host::WParam, host::LParam);
inline Reaction& reaction() {
  static Reaction r = nullptr;
  return r;
}

inline host::LResult recordingProc(host::Window w, unsigned m, host::WParam wp, host::LParam lp) {
  seen().push_back(Seen{w, m, wp, lp});
  if (reaction()) return reaction()(w, m, wp, lp);
  return host::defWindowProc(w, m, wp, lp);
}

// The messages seen of one kind.
inline std::vector<Seen> seenOf(unsigned message) {
  std::vector<Seen> out;
  for (const Seen& s : seen())
    if (s.message == message) out.push_back(s);
  return out;
}

class HostFixture : public ::testing::Test {
 protected:
  // Settings lines for the program folder, before the start.
  virtual std::string settings() const { return ""; }

  void SetUp() override {
    folder_.write("settings.ini", "backend = headless\n" + settings());
    host::reloadSettings();
    ASSERT_TRUE(host::initialize());
    ASSERT_EQ(host::backendName(), "headless");
    ASSERT_TRUE(host::registerClass(u"TEST", recordingProc));
    window_ = host::createWindow(u"TEST", u"", 0, 0, 480, 800);
    ASSERT_NE(window_, nullptr);
    seen().clear();
    reaction() = nullptr;
  }

  void TearDown() override {
    reaction() = nullptr;
    host::shutdown();
    seen().clear();
  }

  qevtest::TempProgramFolder folder_;
  host::Window window_ = nullptr;
};

}  // namespace hosttest
