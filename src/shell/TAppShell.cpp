#include "shell/TAppShell.h"

#include "app/pages/spine/CreateApplication.h"
#include "platform/ZimPlatform.h"
#include "host/UiTasks.h"
#include "shell/MainWndProc.h"
#include "shell/TMainWindow.h"
#include "ui/TApplication.h"
#include "ui/TZimFramework.h"
#include "uiset/UiSetClasses.h"
#include "widgets/WidgetClasses.h"

namespace {

TAppShell* g_shell = nullptr;

// The height of the system task bar when it is shown, else 0.
int visibleTaskBarHeight() {
  int height = 0;
  return host::measureTaskBar(true, height) ? height : 0;
}

// Work handed over from other threads (request completions) is painted the
// way input and timers are.
void paintAfterUiTasks() {
  if (g_shell && g_shell->getMainWindow()) shellPaintDirty(g_shell->getMainWindow()->getHandle());
}

}  // namespace

ShellGlobals& shellGlobals() {
  static ShellGlobals globals;
  return globals;
}

TAppShell::TAppShell() { g_shell = this; }

TAppShell::~TAppShell() {
  if (g_shell == this) g_shell = nullptr;
  shellGlobals().taskBarHeight = 0;
  m_application.assign(nullptr);
  m_mainWindow.assign(nullptr);
}

TAppShell* TAppShell::getInstance() { return g_shell; }

TApplication* TAppShell::getApplication() const { return static_cast<TApplication*>(m_application.get()); }

TMainWindow* TAppShell::getMainWindow() const { return static_cast<TMainWindow*>(m_mainWindow.get()); }

int TAppShell::init(ApplicationFactory factory) {
  ShellGlobals& globals = shellGlobals();
  globals.taskBarHeight = visibleTaskBarHeight();
  // The widget classes and their readers join the class registry at start.
  WidgetClasses::install();
  UiSetClasses::install();
  TZIM_Initialize();

  TMainWindow* window = new TMainWindow();
  m_mainWindow.assign(window);
  if (!window->getHandle()) {
    // Without a window nothing could ever end the message loop.
    exit();
    return 0;
  }

  TApplication* app = (factory ? factory : &createApplication)(0, nullptr);
  if (!app) {
    exit();
    return 0;
  }
  m_application.assign(app);
  app->start();
  ZIMPL_setCurrentAppAddress(app);

  host::invalidateRect(window->getHandle(), nullptr, false);
  host::updateWindow(window->getHandle());

  globals.inactive = 0;
  globals.taskBar = host::findWindow(host::kTaskBarClass, u"");
  host::setUiTasksDoneHook(&paintAfterUiTasks);
  return 1;
}

int TAppShell::exit() {
  host::setUiTasksDoneHook(nullptr);
  m_mainWindow.assign(nullptr);
  if (TApplication* app = getApplication()) {
    app->stop();
    m_application.assign(nullptr);
  }
  TZIM_Finalize();
  return 1;
}

int TAppShell::idle() { return 1; }
