#include "base/TTimer.h"

#include "base/TRectangle.h"
#include "host/Host.h"
#include "platform/ZimPlatform.h"

namespace {

// Height of the system task bar, measured by every new timer: the main
// window's paint rectangles are shifted down by it.
int g_timerTaskBarHeight = 0;

void measureTaskBar() {
  int height = 0;
  if (host::measureTaskBar(true, height)) g_timerTaskBarHeight = height;
}

}  // namespace

TTimer::TTimer(bool invalidateAfter) : m_invalidateAfter(invalidateAfter ? 1 : 0) {
  m_handle = static_cast<uintptr_t*>(ZIMPL_memCallocApp(sizeof(uintptr_t)));
  if (m_handle) ZIMPL_timerCreate(m_handle, &TTimer::platformCallback);
  measureTaskBar();
}

TTimer::~TTimer() {
  if (m_running) {
    ZIMPL_timerKill(m_handle);
    m_runnable = nullptr;
    m_running = 0;
  }
  // Destroying also kills a native timer that is due to tick once more.
  ZIMPL_timerDestroy(m_handle);
  ZIMPL_memFreeApp(m_handle);
  m_handle = nullptr;
}

void TTimer::setTimer(int ms, void* userData) {
  m_userData = userData;
  int r = ZIMPL_timerSet(m_handle, ms < 1 ? 1 : ms, this);
  // Already running (-13): its countdown goes on. Any other failure leaves
  // the timer idle rather than waiting for a call that never comes.
  m_running = (r == 0 || r == -13) ? 1 : 0;
}

void TTimer::resetTimer() {
  ZIMPL_timerKill(m_handle);
  m_running = 0;
}

void TTimer::setRunnable(ITimer* runnable) { m_runnable = runnable; }

bool TTimer::isRunning() const { return m_running != 0; }

void TTimer::platformCallback(uintptr_t /*id*/, void* owner) { _onTimer(static_cast<TTimer*>(owner)); }

void TTimer::_onTimer(TTimer* timer) {
  if (!timer || !timer->m_running) return;
  timer->m_running = 0;
  if (!timer->m_runnable) {
    timer->onTimer(timer->m_userData);
    return;
  }
  // The callback may destroy this timer; keep what the repaint needs.
  bool invalidate = timer->m_invalidateAfter != 0;
  timer->m_runnable->onTimer(timer->m_userData);
  if (!invalidate) return;
  int rect[4];
  if (!ZIMPL_getCurrentDirtyRect(rect) || rect[2] <= 0 || rect[3] <= 0) return;
  host::Rect r = TRectangle(rect[0], rect[1] + g_timerTaskBarHeight, rect[2], rect[3]).toHostRect();
  host::invalidateRect(ZIMPL_procGetCurrentHandle(), &r, false);
}
