// The SDL backend's X error handler under Xvfb: an event sent to a window
// that is gone (SDL's wake of its event loop as the program ends) no longer
// ends the program; every other error still reaches the handler before it.
#include "host/X11Errors.h"

#include <gtest/gtest.h>

#include <string>

#include "host/Host.h"
#include "support/SdlUnderXvfb.h"
#include "support/TempProgramFolder.h"
#include "support/XvfbServer.h"

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

// A window made and destroyed again on the connection: its id names nothing.
::Window goneWindow(::Display* d) {
  ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, w);
  XSync(d, False);
  return w;
}

// What SDL sends to wake its loop: a client message to the window.
void sendWake(::Display* d, ::Window w) {
  XClientMessageEvent e{};
  e.type = ClientMessage;
  e.window = w;
  e.format = 8;
  e.message_type = XInternAtom(d, "_QEV_TEST_WAKE", False);
  XSendEvent(d, w, False, NoEventMask, reinterpret_cast<XEvent*>(&e));
  XSync(d, False);
}

int g_seen = 0;
int g_lastRequest = 0;
int recordError(::Display*, XErrorEvent* e) {
  ++g_seen;
  g_lastRequest = e->request_code;
  return 0;
}

TEST(X11Errors, ALateWakeIsDroppedAndOtherErrorsGoToTheHandlerBefore) {
  if (qevtest::XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start("640x480x24", {}));
  qevtest::runInChild([&] {
    XSetErrorHandler(recordError);
    host::x11::dropLateWakeErrors();
    ::Display* d = XOpenDisplay(server.display().c_str());
    ASSERT_NE(d, nullptr);
    const ::Window w = goneWindow(d);
    sendWake(d, w);
    EXPECT_EQ(g_seen, 0);
    XMapWindow(d, w);  // another request on the window gone
    XSync(d, False);
    EXPECT_EQ(g_seen, 1);
    EXPECT_EQ(g_lastRequest, X_MapWindow);
    host::x11::restoreErrorHandler();
    sendWake(d, w);  // the handler before is back
    EXPECT_EQ(g_seen, 2);
    XCloseDisplay(d);
  });
}

// With the backend running, the handlers are SDL's safety net over Xlib's
// default, which ends the process: a late wake leaves it running.
TEST(X11Errors, ALateWakeDoesNotEndTheProgramOnTheSdlBackend) {
  if (qevtest::XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  qevtest::XvfbServer server;
  ASSERT_TRUE(server.start("640x900x24", {}));
  qevtest::runInChild([&] {
    qevtest::TempProgramFolder folder;
    ASSERT_TRUE(qevtest::startSdlHost(folder, server.display()));
    ::Display* d = XOpenDisplay(server.display().c_str());
    ASSERT_NE(d, nullptr);
    sendWake(d, goneWindow(d));
    XCloseDisplay(d);
    host::shutdown();
    SUCCEED() << "still running";
  });
}

}  // namespace
