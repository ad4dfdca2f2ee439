/*
 * Keeps the window records and timers of the process and turns queued messages, invalid areas and
 * due timers into calls of window procedures. start puts one instance into g_current and stop
 * takes it away; in between, peek yields the next message, dispatch delivers it, and wait hands
 * over to the backend when nothing is due. A window handle is the address of its record, which
 * stays in records_ after the window is destroyed, so a handle goes through lookup before use.
 * currentTick and currentClock hold g_lifetime shared, so that stop cannot delete the instance
 * under them.
 */
#include "host/WindowSystem.h"

#include "host/Clock.h"
#include "host/Display.h"
#include "host/Log.h"
#include "host/MessageQueue.h"
#include "host/ProgramFolder.h"
#include "host/Settings.h"
#include "host/SingleInstance.h"
#include "host/UiSockets.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace host {
namespace {

// Read by posting threads for the message time.
std::atomic<WindowSystem*> g_current{nullptr};
// Held shared by posting threads while they use the running system, and
// exclusively while stop() takes it away.
std::shared_mutex g_lifetime;
// Counts the starts, so that a clock reading can tell one run from the next.
std::atomic<uint64_t> g_generation{0};

LResult ignoreAll(Window, unsigned, WParam, LParam) { return 0; }

// An empty wanted string matches everything, which lets find search by class or title alone.
bool matches(const std::u16string& want, const std::u16string& have) { return want.empty() || want == have; }

// The smallest rectangle around both, so it can cover area that neither had: {0,0,10,10} and
// {20,5,30,15} give {0,0,30,15}.
Rect unite(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Instances of the headless backend (tests, benchmarks) only see instances
// of the same program folder, so that test programs running side by side do
// not find each other's windows. A window on screen is the running instance
// of its display: a program on another display (another session) is not
// one that could be brought forward here.
std::string instanceScope(const Backend& backend) {
  if (std::string(backend.name()) == "headless") return "headless:" + programFolder();
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An unset variable counts as empty, and the bar keeps the two values apart: DISPLAY ":0"
  // without a Wayland display gives "display::0|".
  return std::string("display:") + (x11 ? x11 : "") + "|" + (wayland ? wayland : "");
}

}  // namespace

// Takes no lock, so the pointer holds only until stop() deletes the instance; a thread that stop()
// may overtake uses currentTick or currentClock instead.
WindowSystem* WindowSystem::current() { return g_current; }

bool WindowSystem::start() {
  if (g_current) return true;
  std::string name = setting("backend", "sdl");
  std::unique_ptr<Backend> backend = Backend::create(name);
  if (!backend) {
    debugWrite("host: unknown backend \"" + name + "\"\n");
    return false;
  }
  // The display is reset before the constructor runs, because the desktop and task bar records
  // take their size from it.
  Display::instance().reset();
  MessageQueue::instance().open();
  if (!backend->start()) {
    // The queue was opened for this start, so a backend that fails to start has it closed again.
    MessageQueue::instance().close();
    return false;
  }
  // Asked before the backend is moved into the new instance, after which the local pointer is
  // null.
  const bool waitsOnSockets = backend->waitsOnSockets();
  g_current = new WindowSystem(std::move(backend));
  ++g_generation;
  // Makes the calling thread the one that may watch sockets, so start() has to run on the UI
  // thread.
  uisockets::begin(waitsOnSockets);
  applyClockStartSetting();
  return true;
}

bool WindowSystem::currentTick(uint32_t* out) {
  // Held until the tick has been read, not just the pointer: stop() needs the lock exclusively
  // before it can delete the instance.
  std::shared_lock<std::shared_mutex> lock(g_lifetime);
  WindowSystem* s = g_current.load();
  if (!s) return false;
  *out = s->tick();
  return true;
}

// Both values are read under one lock, so stop() cannot come between them. A caller that sees
// another generation than before knows that the two clock readings belong to different runs.
bool WindowSystem::currentClock(uint64_t* now, uint64_t* generation) {
  std::shared_lock<std::shared_mutex> lock(g_lifetime);
  WindowSystem* s = g_current.load();
  if (!s) return false;
  *now = s->now();
  *generation = g_generation.load();
  return true;
}

void WindowSystem::stop() {
  noteWindowSystemStop();
  // The remaining socket callbacks run here, while the instance is still current, so they can
  // still use the window system.
  uisockets::end();
  WindowSystem* s = nullptr;
  {
    // Waits for threads inside currentTick or currentClock to finish. Once the pointer is
    // exchanged, later callers find null, so the deletion can follow outside the lock.
    std::unique_lock<std::shared_mutex> lock(g_lifetime);
    s = g_current.exchange(nullptr);
  }
  delete s;
  MessageQueue::instance().close();
}

WindowSystem::WindowSystem(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  long long minMs = settingInt("min_timer_ms", 10);
  // At least 1, because an interval of 0 would leave a timer due again at once each time it fired.
  minTimerMs_ = static_cast<uint32_t>(std::clamp<long long>(minMs, 1, 0x7FFFFFFF));
  desktop_ = addRecord(WindowRecord::Kind::Desktop, u"", u"");
  desktop_->proc = ignoreAll;
  desktop_->visible = true;
  desktop_->rect = Rect{0, 0, Display::instance().width(), Display::instance().height()};
  long long tb = settingInt("taskbar_height", 0);
  if (tb > 0) {
    // Capped at the display height: a setting of 5000 on a display 600 high gives a bar of 600.
    // The bar lies along the top edge.
    taskBarHeight_ = static_cast<int>(std::min<long long>(tb, Display::instance().height()));
    WindowRecord* bar = addRecord(WindowRecord::Kind::TaskBar, kTaskBarClass, u"");
    bar->proc = ignoreAll;
    bar->visible = true;
    bar->rect = Rect{0, 0, Display::instance().width(), taskBarHeight_};
  }
}

WindowSystem::~WindowSystem() {
  // Announcers stop their threads here; nothing is sent to the windows.
  records_.clear();
}

WindowRecord* WindowSystem::addRecord(WindowRecord::Kind kind, const std::u16string& className,
                                      const std::u16string& title) {
  auto rec = std::make_unique<WindowRecord>();
  rec->kind = kind;
  rec->className = className;
  rec->title = title;
  // The list holds pointers, so a record keeps its address, and with it its handle, while the list
  // grows.
  records_.push_back(std::move(rec));
  return records_.back().get();
}

WindowRecord* WindowSystem::lookup(Window window) const {
  if (!window) return nullptr;
  for (const auto& r : records_)
    if (r.get() == window) return r->alive ? r.get() : nullptr;
  return nullptr;
}

bool WindowSystem::registerClass(const std::u16string& className, WindowProc proc) {
  // A class name keeps its first procedure; registering it again is refused and changes nothing.
  if (className.empty() || !proc || classes_.count(className)) return false;
  classes_[className] = proc;
  return true;
}

Window WindowSystem::create(const std::u16string& className, const std::u16string& title, int x, int y,
                            int width, int height) {
  auto it = classes_.find(className);
  if (it == classes_.end()) return nullptr;
  WindowRecord* w = addRecord(WindowRecord::Kind::Normal, className, title);
  // Copied into the record, so the window no longer depends on the class table.
  w->proc = it->second;
  w->rect = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
  // Other processes look windows up by class and title together, so a window without a title is
  // not announced.
  if (!title.empty()) {
    std::string address = SingleInstance::address(instanceScope(*backend_), className, title);
    w->announcer = SingleInstance::announce(address);
    if (!w->announcer)
      debugWrite("host: another process already shows this window; it stays unannounced\n");
  }
  // The record is already in place, so the procedure can use its handle during MSG_CREATE. If it
  // answers -1, destroy still sends it MSG_DESTROY.
  if (send(w, MSG_CREATE, 0, 0) == -1) {
    // The procedure refused the window.
    destroy(w);
    return nullptr;
  }
  return w;
}

bool WindowSystem::destroy(Window window) {
  WindowRecord* w = lookup(window);
  if (!w || w->kind == WindowRecord::Kind::Desktop) return false;
  // The handler of MSG_DESTROY may call destroy again; the window is still alive then, and this
  // ends the recursion.
  if (w->destroying) return true;
  w->destroying = true;
  if (w->kind == WindowRecord::Kind::Normal) {
    // Asked before the handler runs, since showing another window there can change which one is
    // main, and a dead window no longer counts as main.
    bool wasMain = w == mainWindow();
    send(w, MSG_DESTROY, 0, 0);
    if (wasMain) backend_->showMain(false);
  }
  w->alive = false;
  w->visible = false;
  w->announcer.reset();
  // Done after the handler, so a timer that it set for this window goes as well.
  timers_.killAll(w);
  MessageQueue::instance().removeFor(w);
  if (foreground_ == w) foreground_ = nullptr;
  return true;
}

Window WindowSystem::find(const std::u16string& className, const std::u16string& title) {
  for (const auto& r : records_) {
    if (!r->alive || r->kind == WindowRecord::Kind::Desktop || r->kind == WindowRecord::Kind::Proxy) continue;
    if (matches(className, r->className) && matches(title, r->title)) return r.get();
  }
  // The address is built from both names, so a search with a wildcard stays within this process.
  if (className.empty() || title.empty()) return nullptr;
  std::string address = SingleInstance::address(instanceScope(*backend_), className, title);
  for (const auto& r : records_)
    if (r->alive && r->kind == WindowRecord::Kind::Proxy && r->peerAddress == address) {
      if (SingleInstance::isAnnounced(address)) return r.get();
      // The announcing process has gone. Its proxy is marked dead and not reused; if the address
      // is announced again, a new proxy with a new handle is made below.
      r->alive = false;
    }
  if (!SingleInstance::isAnnounced(address)) return nullptr;
  WindowRecord* proxy = addRecord(WindowRecord::Kind::Proxy, className, title);
  proxy->proc = ignoreAll;
  proxy->visible = true;
  proxy->peerAddress = address;
  return proxy;
}

Window WindowSystem::mainWindow() const {
  // The first window shown; hidden helper windows never are. Until one is
  // shown, the first window made stands in.
  if (WindowRecord* m = lookup(main_)) return m;
  if (main_) return nullptr;  // the main window has gone
  for (const auto& r : records_)
    if (r->alive && r->kind == WindowRecord::Kind::Normal) return r.get();
  return nullptr;
}

void WindowSystem::noteShown(WindowRecord* w) {
  // The first shown window stays main while it lives; once it has gone, the next one shown takes
  // over.
  if (w->kind == WindowRecord::Kind::Normal && !lookup(main_)) main_ = w;
}

Window WindowSystem::foreground() const { return lookup(foreground_) ? foreground_ : nullptr; }

// Input goes to the foreground window only if it is a normal one; a proxy or the task bar in front
// leaves it to the main window.
Window WindowSystem::inputTarget() const {
  WindowRecord* f = lookup(foreground_);
  if (f && f->kind == WindowRecord::Kind::Normal) return f;
  return mainWindow();
}

void WindowSystem::showMainForm(WindowRecord* w, bool show) {
  if (w == mainWindow()) backend_->showMain(show);
}

bool WindowSystem::invalidate(Window window, const Rect* rect, bool erase) {
  WindowRecord* w = lookup(window);
  // Other kinds are not painted: a live one answers true without being marked, a dead or unknown
  // handle false.
  if (!w || w->kind != WindowRecord::Kind::Normal) return w != nullptr;
  Rect client{0, 0, w->width(), w->height()};
  Rect r = rect ? *rect : client;
  // Clipped to the client area: in a window of 100 by 50, {-5,10,40,80} becomes {0,10,40,50}. If
  // nothing is left, the call succeeds without marking anything, the erase flag included.
  r = Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, client.right),
           std::min(r.bottom, client.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return true;
  w->invalidRect = w->invalid ? unite(w->invalidRect, r) : r;
  w->invalid = true;
  // One request to erase holds for the whole collected area until validate.
  w->erase = w->erase || erase;
  return true;
}

bool WindowSystem::update(Window window) {
  WindowRecord* w = lookup(window);
  if (!w) return false;
  // Sent directly, ahead of anything queued. The area stays invalid until validate is called, so a
  // handler that does not validate is asked to paint again.
  if (w->invalid) send(w, MSG_PAINT, 0, 0);
  return true;
}

void WindowSystem::validate(WindowRecord* w) {
  w->invalid = false;
  w->erase = false;
  w->invalidRect = Rect{};
}

WindowRecord* WindowSystem::firstInvalid() const {
  for (const auto& r : records_)
    if (r->alive && r->invalid) return r.get();
  return nullptr;
}

// Sources are tried in a fixed order: posted messages, quit, painting, timers, sockets. A steady
// flow of posted messages therefore holds back painting, and a window that stays invalid holds
// back timers.
bool WindowSystem::peek(Message* out, bool remove) {
  MessageQueue& queue = MessageQueue::instance();
  if (queue.takeRaise()) {
    if (WindowRecord* w = lookup(mainWindow())) {
      w->visible = true;
      foreground_ = w;
    }
    backend_->raise();
  }
  backend_->pollInput();
  if (queue.take(out, remove)) return true;
  if (queue.takeQuit(out, remove)) return true;
  Message msg;
  msg.time = tick();
  if (WindowRecord* w = firstInvalid()) {
    // Painting is generated, not queued: it stays due until validated.
    msg.window = w;
    msg.message = MSG_PAINT;
    if (out) *out = msg;
    return true;
  }
  uint64_t now = backend_->now();
  if (const TimerTable::Entry* t = timers_.due(now)) {
    msg.window = t->window;
    msg.message = MSG_TIMER;
    msg.wParam = t->id;
    msg.lParam = reinterpret_cast<LParam>(t->proc);
    // The virtual clock may have jumped past several periods, so the message carries the time at
    // which this one was due. It is read before fired moves the deadline on.
    if (backend_->virtualClock()) msg.time = static_cast<uint32_t>(t->deadline);
    // A mere look leaves the timer as it is, so the next peek reports it again.
    if (remove) timers_.fired(t->window, t->id, now, backend_->virtualClock());
    if (out) *out = msg;
    return true;
  }
  // Nothing else to give: a socket that the UI thread watches may have
  // become ready (its callback may post a message).
  if (uisockets::look()) return queue.take(out, remove);
  return false;
}

void WindowSystem::wait() {
  backend_->pollInput();
  // Blocking with something already due would delay it until the next event or deadline.
  if (MessageQueue::instance().hasPending() || firstInvalid() || timers_.due(backend_->now())) return;
  backend_->wait(timers_.nextDeadline());
}

LResult WindowSystem::dispatch(const Message& msg) {
  if (msg.message == MSG_TIMER && msg.lParam != 0) {
    // Only the procedure of a live timer is called, never a value that
    // merely arrived in a message.
    TimerProc proc = reinterpret_cast<TimerProc>(msg.lParam);
    // The timer may have been killed, or re-armed with another procedure, after peek produced the
    // message.
    if (!timers_.isLive(msg.window, msg.wParam, proc)) return 0;
    if (msg.window && !lookup(msg.window)) return 0;
    proc(msg.window, MSG_TIMER, msg.wParam, msg.time);
    return 0;
  }
  // A timer with neither window nor procedure ends here, as there is nobody to call.
  if (!msg.window) return 0;
  return send(msg.window, msg.message, msg.wParam, msg.lParam);
}

LResult WindowSystem::send(Window window, unsigned message, WParam wParam, LParam lParam) {
  // A dead window answers 0 without its procedure being called, so messages that arrive late do no
  // harm to a destroyed window.
  WindowRecord* w = lookup(window);
  if (!w || !w->proc) return 0;
  WindowProc proc = w->proc;
  return proc(window, message, wParam, lParam);
}

void WindowSystem::postInput(unsigned message, WParam wParam, LParam lParam) {
  Window target = inputTarget();
  if (!target) return;
  MessageQueue::instance().post(Message{target, message, wParam, lParam, tick()});
}

uintptr_t WindowSystem::setTimer(Window window, uintptr_t id, unsigned ms, TimerProc proc) {
  if (window) {
    WindowRecord* w = lookup(window);
    if (!w || w->kind != WindowRecord::Kind::Normal) return 0;
  }
  // With a minimum of 10, a request for 0 or 3 gives 10 and one for 50 stays 50. The upper cap
  // applies first, and the minimum cannot exceed it.
  uint32_t interval = std::max<uint32_t>(std::min<unsigned>(ms, 0x7FFFFFFF), minTimerMs_);
  return timers_.set(window, id, interval, proc, backend_->now());
}

bool WindowSystem::killTimer(Window window, uintptr_t id) { return timers_.kill(window, id); }

}  // namespace host
