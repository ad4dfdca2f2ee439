#include "shell/TMainWindow.h"

#include "platform/ZimPlatform.h"
#include "shell/MainWndProc.h"

namespace {
constexpr uint32_t kWindowStyle = 0x16000000;  // visible, clipping siblings and children
}

TMainWindow::TMainWindow() {
  init(&MainWndProc, host::getSystemMetrics(host::SM_CXVIRTUALSCREEN),
       host::getSystemMetrics(host::SM_CYVIRTUALSCREEN));
}

TMainWindow::~TMainWindow() {
  // The native window is left to the end of the program; timers stop
  // following a window that is no longer ours.
  if (m_window && ZIMPL_procGetCurrentHandle() == m_window) ZIMPL_procSetCurrentHandle(nullptr);
}

bool TMainWindow::init(host::WindowProc proc, int width, int height) {
  m_proc = proc;
  m_width = width;
  m_height = height;
  m_x = 0;
  m_y = 0;
  m_style = kWindowStyle;
  int bar = 0;
  m_taskBarHeight = host::measureTaskBar(false, bar) && bar > 0 ? bar : 0;
  registerClass();
  return create() != 0;
}

int TMainWindow::registerClass() {
  const char16_t name[] = u"QEV";
  for (size_t i = 0; i < sizeof name / sizeof name[0]; ++i) m_className[i] = name[i];
  if (!host::registerClass(m_className, m_proc)) {
    ZIMPL_debugShowAssertMessage("FAIL TO REGISTER WIN CLASS");
    return 0;
  }
  return 1;
}

int TMainWindow::create() {
  m_window = host::createWindow(m_className, u"QEV", m_x, m_y, m_width, m_height);
  if (!m_window) return 0;
  // Timers and the platform layer follow this window, not whatever window
  // happens to be in front.
  ZIMPL_procSetCurrentHandle(m_window);
  host::showWindow(m_window, host::SW_SHOWNORMAL);
  host::updateWindow(m_window);
  return 1;
}
