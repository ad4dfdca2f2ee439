#include "host/UiTasks.h"

#include "host/Host.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

namespace host {
namespace {

constexpr unsigned kTaskMessage = 0x8000 + 0x51;  // a private message number
const char16_t kTaskClass[] = u"QEVUiTasks";

std::mutex g_mutex;
std::deque<std::function<void()>> g_tasks;
std::atomic<Window> g_window{nullptr};
void (*g_doneHook)() = nullptr;  // UI thread only

LResult taskProc(Window window, unsigned message, WParam wParam, LParam lParam) {
  if (message == kTaskMessage) {
    runUiTasks();
    return 0;
  }
  if (message == MSG_DESTROY) {
    Window expected = window;
    g_window.compare_exchange_strong(expected, nullptr);
    return 0;
  }
  return defWindowProc(window, message, wParam, lParam);
}

}  // namespace

bool initUiTasks() {
  // Looked up by class every time (a window of an earlier start is gone);
  // the class name is made once, as this runs for every request.
  static const std::u16string taskClass(kTaskClass);
  static const std::u16string noTitle;
  Window w = findWindow(taskClass, noTitle);
  if (!w) {
    registerClass(taskClass, &taskProc);  // false when registered already
    w = createWindow(taskClass, noTitle, 0, 0, 0, 0);
    if (!w) return false;
  }
  g_window.store(w);
  return true;
}

bool postTask(std::function<void()> task) {
  Window w = g_window.load();
  if (!w || !task) return false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tasks.push_back(std::move(task));
  }
  if (postMessage(w, kTaskMessage, 0, 0)) return true;
  // Posting is refused only while the window system shuts down: nothing
  // queued can run any more.
  std::lock_guard<std::mutex> lock(g_mutex);
  g_tasks.clear();
  return false;
}

int runUiTasks() {
  int ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (g_tasks.empty()) break;
      task = std::move(g_tasks.front());
      g_tasks.pop_front();
    }
    task();
    ++ran;
  }
  if (ran > 0 && g_doneHook) g_doneHook();
  return ran;
}

void setUiTasksDoneHook(void (*hook)()) { g_doneHook = hook; }

int pendingUiTasks() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<int>(g_tasks.size());
}

}  // namespace host
