// The program's entry: a single instance, the shell's start, the message loop
// and the shell's stop.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>

#include <atomic>
#include <thread>

#include "host/Host.h"
#include "platform/ZimPlatform.h"
#include "shell/MainWndProc.h"
#include "shell/TAppShell.h"
#include "shell/TMainWindow.h"

namespace {

// The shell object of the process, made before the entry runs.
TAppShell g_appShell;

std::atomic<host::Window> g_endTarget{nullptr};
// Set by the first end signal. One that comes while the program starts finds
// no main window yet and maybe no open queue either (its quit request is then
// dropped): the start looks at this once the main window is there.
std::atomic<bool> g_endRequested{false};

// SIGTERM and SIGINT end the program the way its end key does: the main
// window is destroyed on the UI thread and the loop finishes. A thread waits
// for the signals so that nothing runs inside a signal handler.
sigset_t endSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}
// Blocked before any thread starts, so that every thread inherits the mask;
// one that comes before the watcher runs waits for it.
void blockEndSignals() {
  const sigset_t set = endSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}
// Started once the window system is up: the X library reads its input
// method's compose table a character at a time while the display opens,
// which took 15 ms instead of 3 with a second thread in the process (every
// read then locks its stream).
void watchEndSignals() {
  std::thread([set = endSignals()] {
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) != 0) continue;
      g_endRequested.store(true);
      host::Window target = g_endTarget.load();
      if (target) host::postMessage(target, kShellEndRequest, 0, 0);
      else host::postQuitMessage(0);
    }
  }).detach();
}

}  // namespace

int qevMain() {
  // The program holds personal values (a card's number and password, the
  // resident numbers, a texted code) in memory while a booking runs, in
  // buffers of many owners (the store, the web client's and the HTTP
  // layer's requests, labels, the text conversion for drawing): a core
  // dump of a crash would write them to a file. So no core dump is ever
  // written of this process (nor can another program of the user attach to
  // it and read them), for the whole run rather than for the buffers one by
  // one, which a dump exclusion (MADV_DONTDUMP) could never all name. The
  // tests that read their own memory for such values (MemoryScan) run the
  // pages inside the test programs, which do not pass here.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  // Large blocks go back to the system as soon as they are freed: a film
  // list's body (up to megabytes) and the rows read from it come and go one
  // list after another, and by the allocator's own rules a later body came
  // from a heap that kept its pages once freed (about 1.2 MiB of the peak
  // with 5000 films). From 128 KiB on: a poster's decoded frame (about 230
  // KiB, freed as soon as it is scaled) and a list's row array of a thousand
  // films (136 KiB) would otherwise leave holes in the heap that stay
  // resident. One heap serves every thread, so that what one thread frees
  // the next block of any thread takes; its free end goes back to the
  // system from 32 KiB on, down to 16 KiB (the allocator's own margins,
  // 128 KiB each, kept about 130 KiB of touched pages free at its end).
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 32 * 1024);
  mallopt(M_TOP_PAD, 16 * 1024);
  TAppShell* shell = TAppShell::getInstance();
  if (!shell) return 0;
  blockEndSignals();
  if (!host::initialize()) {
    ZIMPL_debugShowAssertMessage("Can not start the display");
    return 1;
  }
  watchEndSignals();

  if (host::Window running = host::findWindow(u"QEV", u"QEV")) {
    bool shown = host::showWindow(running, host::SW_SHOWNORMAL);
    bool raised = host::setForegroundWindow(running);
    if (!shown && !raised) ZIMPL_debugShowAssertMessage("The running instance did not come forward");
    host::shutdown();
    return 0;
  }

  if (!shell->init()) {
    host::shutdown();
    return 1;
  }
  host::Window mainWindow = nullptr;
  if (TMainWindow* window = shell->getMainWindow()) mainWindow = window->getHandle();
  g_endTarget.store(mainWindow);
  // A signal from here on reaches the main window itself; one before may
  // have been lost.
  if (g_endRequested.load()) {
    if (mainWindow) host::postMessage(mainWindow, kShellEndRequest, 0, 0);
    else host::postQuitMessage(0);
  }

  host::Message msg;
  for (;;) {
    if (host::peekMessage(&msg, true)) {
      if (msg.message == host::MSG_QUIT) break;
      host::translateMessage(&msg);
      host::dispatchMessage(&msg);
    } else {
      // Nothing queued: the idle step, then sleep until a message or a
      // timer is due.
      shell->idle();
      host::waitMessage();
    }
  }
  g_endTarget.store(nullptr);
  shell->exit();
  host::shutdown();
  return static_cast<int>(msg.wParam);
}
