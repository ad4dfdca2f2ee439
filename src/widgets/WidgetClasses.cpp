#include "widgets/WidgetClasses.h"

#include "ui/TZimFramework.h"

namespace {

// Every widget class and every reader class, in no particular order. A new
// widget adds its class record and its reader's record here. TCalendar is
// made in code only and stays out.
const TClass* const kRecords[] = {
    nullptr,  // keeps the table non-empty; skipped
};

bool g_installed = false;

}  // namespace

const TClass* const* WidgetClasses::records(int& count) {
  count = static_cast<int>(sizeof(kRecords) / sizeof(kRecords[0]));
  return kRecords;
}

void WidgetClasses::registerAll() {
  for (const TClass* record : kRecords) {
    if (record) TClass::registerClass(record);
  }
}

bool WidgetClasses::install() {
  if (g_installed) return true;
  if (!TZIM_addClassRegistrar(&WidgetClasses::registerAll)) return false;
  g_installed = true;
  if (TZIM_getStartCount() > 0) registerAll();
  return true;
}
