// The keypad dialog in the SDL window under Xvfb: text and compositions from
// the input method, focus changes while it is open, the answer by key.
#include "host/BackendSdl.h"
#include "host/CodePage.h"
#include "host/Host.h"
#include "host/KeypadHost.h"
#include "host/Settings.h"
#include "support/SdlUnderXvfb.h"
#include "support/TempProgramFolder.h"
#include "support/XvfbServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Drives the keypad dialog in an SDL window on an Xvfb display. Made-up SDL events go into SDL's
// own queue, and drain() fetches and dispatches the messages that result. The owner window's
// procedure notes in g_heard what gets through to it, which shows both that it hears nothing while
// the dialog is open and what it is told when the dialog closes. The server has to be running
// before the checks start, as they need its display name.
extern char** environ;

using namespace host;

namespace {

// The text is filled for MSG_COPYDATA only and stays empty for the other kinds.
struct Heard {
  unsigned message;
  WParam wParam;
  std::u16string text;
};
std::vector<Heard> g_heard;

LResult ownerProc(Window w, unsigned m, WParam wp, LParam lp) {
  if (m == MSG_COPYDATA) {
    const auto* record = reinterpret_cast<const CopyData*>(lp);
    // Copies the text while the message is being handled, so the record does not depend on the
    // sender's buffer afterwards. The payload is read up to its terminating zero.
    g_heard.push_back({m, wp, static_cast<const char16_t*>(record->payload)});
  } else if (m == MSG_ACTIVATE || m == MSG_KEYDOWN || m == MSG_KEYPAD_CLOSED) {
    g_heard.push_back({m, wp, {}});
  }
  return defWindowProc(w, m, wp, lp);
}

// The two event types keep their text in different members of the event. The event is zeroed first
// and one byte is left out of the copy, so a long text is cut but still ends in zero.
void pushText(Uint32 type, const char* utf8) {
  SDL_Event ev;
  SDL_zero(ev);
  ev.type = type;
  if (type == SDL_TEXTINPUT)
    std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
  else
    std::strncpy(ev.edit.text, utf8, sizeof ev.edit.text - 1);
  SDL_PushEvent(&ev);
}

void pushKey(SDL_Keycode sym, SDL_Scancode scan) {
  SDL_Event ev;
  SDL_zero(ev);
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = sym;
  ev.key.keysym.scancode = scan;
  SDL_PushEvent(&ev);
}

void pushFocus(Uint8 event) {
  SDL_Event ev;
  SDL_zero(ev);
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = event;
  SDL_PushEvent(&ev);
}

void drain() {
  Message msg;
  // The limit ends the loop even if handling a message keeps producing new ones.
  for (int i = 0; i < 10000 && peekMessage(&msg, true); ++i) dispatchMessage(&msg);
}

void runKeypadChecks(const std::string& display) {
  qevtest::TempProgramFolder folder;
  ASSERT_TRUE(qevtest::startSdlHost(folder, display));
  ASSERT_NE(BackendSdl::running(), nullptr);
  ASSERT_TRUE(registerClass(u"OWNER", ownerProc));
  Window owner = createWindow(u"OWNER", u"", 0, 0, 480, 800);
  showWindow(owner, SW_SHOWNORMAL);
  drain();
  EXPECT_FALSE(SDL_IsTextInputActive());

  KeypadRequest r;
  r.owner = owner;
  r.titleCp949 = utf8ToCp949("문자 입력");
  r.limit = 5;
  ASSERT_TRUE(openKeypad(r));
  EXPECT_TRUE(SDL_IsTextInputActive());
  drain();
  // Showing the owner and opening the dialog may already have been noted.
  g_heard.clear();

  // The input method composes, then commits; what does not fit is refused.
  pushText(SDL_TEXTEDITING, "ㄱ");
  pushText(SDL_TEXTINPUT, "가");
  pushText(SDL_TEXTINPUT, "a");
  pushText(SDL_TEXTINPUT, "나");  // 5 bytes would become 6
  pushText(SDL_TEXTINPUT, "b");
  // Coming back to the window does not wake the owner behind the dialog.
  pushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
  pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  drain();
  // The composed ㄱ is absent, because only committed text enters the field.
  EXPECT_EQ(headless::keypadText(), "가a");
  EXPECT_TRUE(g_heard.empty());
  EXPECT_EQ(getForegroundWindow(), KeypadDialog::instance().window());

  pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
  drain();
  EXPECT_FALSE(isKeypadOpen());
  EXPECT_FALSE(SDL_IsTextInputActive());
  // The owner is activated first and receives the text second. MSG_KEYPAD_CLOSED would be noted as
  // well, so a count of two shows that none came with this answer.
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[0].message, static_cast<unsigned>(MSG_ACTIVATE));
  EXPECT_EQ(g_heard[0].wParam, static_cast<WParam>(WA_ACTIVE));
  EXPECT_EQ(g_heard[1].message, static_cast<unsigned>(MSG_COPYDATA));
  EXPECT_EQ(g_heard[1].text, u"가a");

  // Closed, text events are the owner's business again (not taken).
  g_heard.clear();
  pushKey(SDLK_UP, SDL_SCANCODE_UP);
  drain();
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].message, static_cast<unsigned>(MSG_KEYDOWN));
  shutdown();
}

TEST(KeypadSdl, TakesInputMethodTextInTheWindowUnderXvfb) {
  qevtest::XvfbServer server;
  // A machine without Xvfb skips the test instead of failing it.
  if (!server.start()) GTEST_SKIP() << "no Xvfb";
  qevtest::runInChild([&] { runKeypadChecks(server.display()); });
}

}  // namespace
