// Test controls of the headless backend. Input goes through the same paths
// as the sdl backend's (the input target, the stylus tracker).
#include "host/Headless.h"

#include "host/BackendHeadless.h"
#include "host/Log.h"
#include "host/WindowSystem.h"

namespace host::headless {
namespace {

constexpr int kPumpLimit = 1000000;  // a loop that never empties is a fault, not a hang

// Null when no window system runs or when it runs another backend; the callers then do nothing or
// answer 0.
BackendHeadless* backend() {
  WindowSystem* ws = WindowSystem::current();
  return ws ? dynamic_cast<BackendHeadless*>(&ws->backend()) : nullptr;
}

void postKey(unsigned message, unsigned vk) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return;
  // lParam: repeat count 1; a release also carries the previous-state and
  // transition bits.
  LParam lp = message == MSG_KEYDOWN ? 1 : static_cast<LParam>(0xC0000001u);
  ws->postInput(message, vk, lp);
}

void postStylus(unsigned message, int x, int y) {
  WindowSystem* ws = WindowSystem::current();
  // The stylus functions pass on whatever message the tracker answered; MSG_NULL means that there
  // is nothing to post.
  if (!ws || message == MSG_NULL) return;
  // The left button counts as held for a press and a move, and as up for a release.
  WParam buttons = message == MSG_LBUTTONUP ? 0 : 1;
  ws->postInput(message, buttons, makePointParam(x, y));
}

}  // namespace

// Nothing is dispatched here: timer procedures run only when the loop is pumped afterwards.
void advance(uint32_t ms) {
  if (BackendHeadless* b = backend()) b->advance(ms);
}

int pump() {
  int count = 0;
  Message msg;
  // The first peek leaves the message in place, so that a quit request ends the loop without being
  // taken.
  while (count < kPumpLimit && peekMessage(&msg, false) && msg.message != MSG_QUIT) {
    // This peek fills msg again, so what is dispatched is what was removed.
    peekMessage(&msg, true);
    translateMessage(&msg);
    dispatchMessage(&msg);
    ++count;
  }
  if (count == kPumpLimit) debugWrite("headless: the message loop does not run dry; pump stopped\n");
  return count;
}

void keyDown(unsigned vk) { postKey(MSG_KEYDOWN, vk); }
void keyUp(unsigned vk) { postKey(MSG_KEYUP, vk); }
void key(unsigned vk) {
  keyDown(vk);
  keyUp(vk);
}

void stylusDown(int x, int y) {
  WindowSystem* ws = WindowSystem::current();
  if (ws) postStylus(ws->stylus().press(x, y, ws->now()), x, y);
}

void stylusMove(int x, int y) {
  WindowSystem* ws = WindowSystem::current();
  if (ws) postStylus(ws->stylus().move(x, y), x, y);
}

void stylusUp(int x, int y) {
  WindowSystem* ws = WindowSystem::current();
  if (ws) postStylus(ws->stylus().release(x, y), x, y);
}

void doubleClick(int x, int y) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return;
  // Without this, a click made just before could pair with the first press, and the double click
  // would be seen one press too early.
  ws->stylus().forgetClick();
  stylusDown(x, y);
  stylusUp(x, y);
  stylusDown(x, y);
  stylusUp(x, y);
}

void activate(bool active) {
  WindowSystem* ws = WindowSystem::current();
  if (!ws) return;
  // Only activation names a new foreground window, and it does so before the message is queued;
  // deactivation just queues its message.
  if (active) ws->setForeground(ws->mainWindow());
  ws->postInput(MSG_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

int presentCount() {
  BackendHeadless* b = backend();
  return b ? b->presents() : 0;
}

int raiseCount() {
  BackendHeadless* b = backend();
  return b ? b->raises() : 0;
}

}  // namespace host::headless
