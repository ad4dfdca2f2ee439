// The platform timer list: one ring of records that ties each native timer
// (id = the address of its owner's handle word) to its callback and owner.
// Native timers are periodic; a record fires once per arming and its native
// timer is killed at the next tick unless it was armed again meanwhile.
#include "platform/ZimPlatform.h"

#include <cstdlib>

namespace {

// The ring's head: a sentinel record (only next and prev are used) and the
// record count.
struct TimerList {
  ZimPlatformTimer head;
  int count;
};

TimerList g_list = {{nullptr, nullptr, 0, nullptr, nullptr, 0}, 0};
host::Window g_timerWindow = nullptr;  // where the last timer was armed
ZimDirtyRectProvider g_dirtyRectProvider = nullptr;

ZimPlatformTimer* head() { return &g_list.head; }

void ensureInit() {
  if (!g_list.head.next) ZIMPL_timerInit();
}

ZimPlatformTimer* findById(uintptr_t id) {
  ensureInit();
  ZimPlatformTimer* r = g_list.head.next;
  for (int i = 0; i < g_list.count && r != head(); ++i, r = r->next) {
    if (r->id == id) return r;
  }
  return nullptr;
}

}  // namespace

void ZIMPL_timerInit() {
  // Records left from an earlier start belong to timers that are gone.
  if (g_list.head.next) {
    ZimPlatformTimer* r = g_list.head.next;
    for (int i = 0; i < g_list.count && r != head(); ++i) {
      ZimPlatformTimer* n = r->next;
      if (r->running && g_timerWindow) host::killTimer(g_timerWindow, r->id);
      std::free(r);
      r = n;
    }
  }
  g_list.head.next = head();
  g_list.head.prev = head();
  g_list.count = 0;
}

int ZIMPL_timerCreate(uintptr_t* handle, ZimTimerCallback callback) {
  if (!handle) return -1;
  ensureInit();
  uintptr_t id = reinterpret_cast<uintptr_t>(handle);
  ZimPlatformTimer* r = findById(id);
  if (!r) {
    r = static_cast<ZimPlatformTimer*>(std::calloc(1, sizeof(ZimPlatformTimer)));
    if (!r) return -1;
    r->next = g_list.head.next;
    r->prev = head();
    g_list.head.next->prev = r;
    g_list.head.next = r;
    ++g_list.count;
  }
  *handle = 0;
  r->running = 0;
  r->id = id;
  r->callback = callback;
  return 0;
}

int ZIMPL_timerSet(uintptr_t* handle, int ms, void* owner) {
  ZimPlatformTimer* r = ZIMPL_timerFind(handle);
  if (!r) return -1;
  if (r->running) return -13;
  host::Window window = ZIMPL_procGetCurrentHandle();
  if (g_timerWindow && g_timerWindow != window) host::killTimer(g_timerWindow, r->id);
  g_timerWindow = window;
  host::killTimer(window, r->id);
  if (host::setTimer(window, r->id, static_cast<unsigned>(ms < 1 ? 1 : ms), &ZIMPL_timerProc) == 0) return -2;
  r->owner = owner;
  r->running = 1;
  return 0;
}

int ZIMPL_timerKill(uintptr_t* handle) {
  ZimPlatformTimer* r = ZIMPL_timerFind(handle);
  if (!r) return -1;
  if (g_timerWindow) host::killTimer(g_timerWindow, r->id);
  r->running = 0;
  return 0;
}

int ZIMPL_timerDestroy(uintptr_t* handle) {
  ZimPlatformTimer* r = ZIMPL_timerFind(handle);
  if (!r) return -1;
  // Its native timer may still tick once after a callback: kill it either way.
  if (g_timerWindow) host::killTimer(g_timerWindow, r->id);
  r->prev->next = r->next;
  r->next->prev = r->prev;
  --g_list.count;
  std::free(r);
  return 0;
}

ZimPlatformTimer* ZIMPL_timerFind(uintptr_t* handle) {
  if (!handle) return nullptr;
  return findById(reinterpret_cast<uintptr_t>(handle));
}

int ZIMPL_timerCount() {
  ensureInit();
  return g_list.count;
}

void ZIMPL_timerProc(host::Window window, unsigned /*message*/, uintptr_t id, uint32_t /*time*/) {
  ZimPlatformTimer* r = findById(id);
  if (!r) {
    host::killTimer(window, id);
    return;
  }
  if (!r->running) {
    host::killTimer(window, id);
    return;
  }
  r->running = 0;
  if (r->callback) r->callback(id, r->owner);
}

void ZIMPL_setDirtyRectProvider(ZimDirtyRectProvider provider) { g_dirtyRectProvider = provider; }

bool ZIMPL_getCurrentDirtyRect(int rect[4]) { return g_dirtyRectProvider && g_dirtyRectProvider(rect); }
