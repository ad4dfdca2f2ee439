/*
 * Brings up the headless host for a test in steps that build on each other, stopping at the first
 * that fails. ADD_FAILURE records a failure without ending the test, so callers must check for
 * false or null themselves.
 */
#include "support/HeadlessStart.h"

#include <gtest/gtest.h>

#include "host/Settings.h"

namespace qevtest {

bool startHeadless(const TempProgramFolder& folder, const std::string& settings) {
  // Written before the reload, which would otherwise miss these lines.
  folder.write("settings.ini", "backend = headless\n" + settings);
  host::reloadSettings();
  if (!host::initialize()) {
    ADD_FAILURE() << "the headless host did not start";
    return false;
  }
  return true;
}

host::Window startHeadlessWindow(const TempProgramFolder& folder, const std::u16string& windowClass,
                                 host::WindowProc proc, const std::string& settings) {
  if (!startHeadless(folder, settings)) return nullptr;
  if (!host::registerClass(windowClass, proc)) {
    ADD_FAILURE() << "the window class could not be registered";
    return nullptr;
  }
  host::Window window = host::createWindow(windowClass, u"", 0, 0, 480, 800);
  if (!window) ADD_FAILURE() << "the main window could not be made";
  return window;
}

}  // namespace qevtest
