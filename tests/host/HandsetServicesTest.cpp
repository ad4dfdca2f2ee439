// What the desktop lacks is answered as the handset answers without it: no
// application started, no sound, one log line each, nothing else.
#include "host/HandsetServices.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HandsetServices, AnswerAsUnavailableWithALogLine) {
  struct Case {
    const char* what;
    void (*call)();
    const char* logged;
  } cases[] = {
      {"launch",
       [] { EXPECT_EQ(host::launchApplication("com.handset.messages", 0, 0, 0), nullptr); },
       "\"com.handset.messages\" not started"},
      {"launch without a name",
       [] { EXPECT_EQ(host::launchApplication(nullptr), nullptr); },
       "\"\" not started"},
      {"sound",
       [] { host::playSound("PageChangeSound"); },
       "\"PageChangeSound\" not played"},
      {"a name with a line break stays on one line",
       [] { host::playSound("a\nb"); },
       "\"a?b\" not played"},
  };
  for (const Case& c : cases) {
    qevtest::LogCapture capture;
    c.call();
    const std::string log = capture.take();
    EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << c.what << ": one line";
  }
}

}  // namespace
