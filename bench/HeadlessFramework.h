#pragma once
// The framework on the headless host, in a temporary program folder with the
// built resource files (the skin and the pages' files), as the figures that
// paint through the real looks need it. `ok` says whether it started.
#include "host/Headless.h"
#include "host/Host.h"
#include "host/Settings.h"
#include "platform/ZimPlatform.h"
#include "support/TempProgramFolder.h"
#include "ui/TZimFramework.h"
#include "uiset/UiSetClasses.h"
#include "widgets/WidgetClasses.h"

namespace bench {

struct HeadlessFramework {
  explicit HeadlessFramework(const char16_t* windowClass) {
    if (folder.copyResources() < 1) return;
    folder.write("settings.ini", "backend = headless\n");
    host::reloadSettings();
    ok = host::initialize() && host::registerClass(windowClass, &host::defWindowProc);
    window = ok ? host::createWindow(windowClass, u"", 0, 0, 480, 800) : nullptr;
    ok = ok && window && WidgetClasses::install() && UiSetClasses::install();
    if (!ok) return;
    ZIMPL_procSetCurrentHandle(window);
    TZIM_Initialize();
    host::headless::pump();
  }
  ~HeadlessFramework() {
    if (!ok) return;
    TZIM_Finalize();
    ZIMPL_procSetCurrentHandle(nullptr);
    host::shutdown();
  }
  HeadlessFramework(const HeadlessFramework&) = delete;
  HeadlessFramework& operator=(const HeadlessFramework&) = delete;

  qevtest::TempProgramFolder folder;
  host::Window window = nullptr;
  bool ok = false;
};

}  // namespace bench
