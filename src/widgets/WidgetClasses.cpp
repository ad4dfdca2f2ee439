#include "widgets/WidgetClasses.h"

#include "ui/TZimFramework.h"
#include "widgets/StdReaderButton.h"
#include "widgets/StdReaderImageLabel.h"
#include "widgets/StdReaderLabel.h"
#include "widgets/StdReaderScrollBar.h"
#include "widgets/StdReaderScrollPane.h"
#include "widgets/TButton.h"
#include "widgets/TImageLabel.h"
#include "widgets/TLabel.h"
#include "widgets/TScrollBar.h"
#include "widgets/TScrollPane.h"

namespace {

// Every widget class and every reader class, in no particular order. A new
// widget adds its class record and its reader's record here. TCalendar is
// made in code only and stays out.
const TClass* const kRecords[] = {
    &TLabel::s_class,
    &StdReaderLabel::s_class,
    &TImageLabel::s_class,
    &StdReaderImageLabel::s_class,
    &TButton::s_class,
    &StdReaderButton::s_class,
    &TScrollBar::s_class,
    &StdReaderScrollBar::s_class,
    &TScrollPane::s_class,
    &StdReaderScrollPane::s_class,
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
