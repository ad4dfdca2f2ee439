#include "ui/TZimFramework.h"

#include <cstdarg>

#include "base/TClass.h"
#include "base/TCppSysHeapScope.h"
#include "base/TTypeID.h"
#include "graphics/CZimGraphics.h"
#include "platform/ZimCLib.h"
#include "platform/ZimPlatform.h"
#include "ui/TApplication.h"
#include "ui/TWindowStack.h"

namespace {

int g_startCount = 0;

// What a timer repaints after its callback: the current application's
// pending dirty rectangle.
bool currentDirtyRect(int rect[4]) {
  auto* app = static_cast<TApplication*>(ZIMPL_getCurrentAppAddress());
  auto* stack = app ? static_cast<TWindowStack*>(app->getMember(0)) : nullptr;
  if (!stack) return false;
  TRectangle dirty;
  stack->getDirtyRect(dirty);
  if (!dirty.isValid()) return false;
  rect[0] = dirty.getX();
  rect[1] = dirty.getY();
  rect[2] = dirty.getWidth();
  rect[3] = dirty.getHeight();
  return true;
}

void startFramework() {
  {
    TCppSysHeapScope sysHeap(true);
    initTypeIDs();
    TClass::initRegistry();
  }
  ZIMPL_timerInit();
  ZIMPL_setDirtyRectProvider(&currentDirtyRect);
}

void stopFramework() {
  TCppSysHeapScope sysHeap(true);
  TClass::finalizeRegistry();
  finalizeTypeIDs();
  CZimGraphics::destroy();
  ZIMPL_finalizeMedia();
}

}  // namespace

int TZIM_Initialize() {
  TCppSysHeapScope sysHeap(true);
  if (g_startCount < 0) return g_startCount;
  if (g_startCount > 0) return ++g_startCount;
  startFramework();
  g_startCount = 1;
  return g_startCount;
}

int TZIM_Finalize() {
  TCppSysHeapScope sysHeap(true);
  if (g_startCount < 1) return g_startCount;
  if (g_startCount > 1) return --g_startCount;
  stopFramework();
  g_startCount = 0;
  return g_startCount;
}

int TZIM_getStartCount() { return g_startCount; }

void TZIM_debugLog(const char* format, ...) {
  if (!format) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  ZIMCLIB_vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  ZIMCLIB_printf("%s", buffer);
}
