/*
 * Starts and stops the UI framework behind a use count, and holds the lists that feed a start.
 * Higher layers add class registrars and code-only records first; the first TZIM_Initialize then
 * creates the type ids and class registry, fills it, and builds the default UI set by looking up
 * each table row's two class names. Later calls only raise the count, and the TZIM_Finalize that
 * brings it back from 1 tears things down. The lists outlive a stop, so the next start runs the
 * same registrars again. Version text, debug log and assertion output work without a start.
 */
#include "ui/TZimFramework.h"

#include <cstdarg>
#include <cstring>

#include "base/TClass.h"
#include "base/TClassRegistry.h"
#include "base/TCppSysHeapScope.h"
#include "base/TTypeID.h"
#include "graphics/CZimGraphics.h"
#include "platform/ZimCLib.h"
#include "platform/ZimPlatform.h"
#include "ui/StdReaderWindow.h"
#include "ui/TAnimationManager.h"
#include "ui/TApplication.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "ui/TContainerReader.h"
#include "ui/TResourceReader.h"
#include "ui/TSoftkeyPane.h"
#include "ui/TTransitionAnimator.h"
#include "ui/TUiSet.h"
#include "ui/TUiSetRegistry.h"
#include "ui/TWindow.h"
#include "ui/TWindowStack.h"

namespace {

// 0 while stopped, otherwise the number of TZIM_Initialize calls not yet matched by TZIM_Finalize.
int g_startCount = 0;

constexpr int kMaxRegistrars = 16;
TZimClassRegistrar g_registrars[kMaxRegistrars] = {};
// Initialized from a constant, so it is already valid when another file's static initializer adds
// a registrar.
int g_registrarCount = 0;

constexpr int kMaxCodeOnly = 8;
const TClass* g_codeOnly[kMaxCodeOnly] = {};
int g_codeOnlyCount = 0;

constexpr int kStandardPairs = 30;
constexpr int kStandardPackage = 1;

// The standard table: 30 empty pairs; the resource file reader picks the
// standard reader of each type itself.
struct StandardPairs {
  TComponentReaderCreatorTable::Pair pairs[kStandardPairs];
  StandardPairs() {
    for (auto& p : pairs) p = {-1, nullptr};
  }
};
// The order of these three definitions matters: the table takes a pointer to the finished pairs,
// and the registration takes the table.
StandardPairs g_standardPairs;
TComponentReaderCreatorTable g_standardTable(g_standardPairs.pairs, kStandardPairs, kStandardPackage);
// The registration runs as a side effect of initializing this constant; the stored result decides
// whether TZIM_getStandardReaderTable answers the table or null.
const bool g_standardRegistered = TComponentReaderCreatorTable::registerTable(&g_standardTable);

// The default UI set: component class, look class, made at once, look
// record (0x400000 + the component type id: the skin file's looks).
struct UiEntry {
  const char* componentClass;
  const char* lookClass;
  bool eager;
  int lookResourceId;
};
// For example, TList has type id 13, so its look record is 0x400000 + 13 = 0x40000D. The two rows
// whose look is plain TComponentUi carry 0 instead.
const UiEntry kUiEntries[] = {
    {"TContainer", "TComponentUi", true, 0},
    {"TWindow", "YuxsUiWindow", true, 0x400002},
    {"TLabel", "YuxsUiLabel", true, 0x40000A},
    {"TScrollBar", "YuxsUiScrollBar", false, 0x40000B},
    {"TScrollPane", "YuxsUiScrollPane", false, 0x40000C},
    {"TList", "YuxsUiList", false, 0x40000D},
    {"TFrame", "YuxsUiFrame", false, 0x400014},
    {"TImageLabel", "YuxsUiImageLabel", false, 0x400019},
    {"TDialog", "YuxsUiDialog", false, 0x400015},
    {"TStandardDialog", "YuxsUiStandardDialog", false, 0x400033},
    {"TProgressBar", "YuxsUiProgressBar", false, 0x400035},
    {"TSlider", "YuxsUiSlider", false, 0x400036},
    {"TTab", "YuxsUiTab", false, 0x40004D},
    {"TButton", "YuxsUiButton", false, 0x40001A},
    {"TTextField", "YuxsUiTextField", false, 0x40000E},
    {"TTextArea", "YuxsUiTextArea", false, 0x40001E},
    {"TSpin", "YuxsUiSpin", false, 0x40001D},
    {"TCheckBox", "YuxsUiCheckBox", false, 0x40001B},
    {"TRadioButton", "YuxsUiRadioButton", false, 0x40001C},
    {"TMessageBox", "YuxsUiMessageBox", false, 0x400032},
    {"TComboBox", "YuxsUiComboBox", false, 0x400034},
    {"TMenu", "YuxsUiMenu", false, 0x400016},
    {"TSearchField", "YuxsUiSearchField", false, 0x400047},
    {"TSubTitle", "YuxsUiSubTitle", false, 0x400048},
    {"TTitle", "YuxsUiTitle", false, 0x400049},
    {"TMenubar", "YuxsUiMenubar", false, 0x40004A},
    {"TTimePicker", "YuxsUiTimePicker", false, 0x40004C},
    {"TCalendar", "YuxsUiCalendar", false, 0x40004E},
    {"TLabelEx", "YuxsUiLabelEx", false, 0x400064},
    {"TSlidingTab", "YuxsUiSlidingTab", false, 0x400065},
    {"TMedia", "TComponentUi", true, 0},
    {"TSoftkeyPane", "YuxsUiSoftkeyPane", true, 0x400003},
};

const char* const kUiSetName = "yuxs";

// The looks read their records through the skin's resource reader.
TComponentUi* readSkinRecord(TObject* reader, int lookResourceId, bool cached, TComponentUi* ui) {
  auto* resources = dynamic_cast<TResourceReader*>(reader);
  return resources ? resources->readUi(lookResourceId, cached, ui) : nullptr;
}

// What a timer repaints after its callback: the current application's
// pending dirty rectangle.
bool currentDirtyRect(int rect[4]) {
  auto* app = static_cast<TApplication*>(ZIMPL_getCurrentAppAddress());
  // Member 0 of the application is taken to be its window stack; the cast is unchecked, so that
  // slot must keep this meaning.
  auto* stack = app ? static_cast<TWindowStack*>(app->getMember(0)) : nullptr;
  if (!stack) return false;
  TRectangle dirty;
  stack->getDirtyRect(dirty);
  // With nothing waiting the stack answers all -1; the function then returns false and leaves rect
  // untouched.
  if (!dirty.isValid()) return false;
  rect[0] = dirty.getX();
  rect[1] = dirty.getY();
  rect[2] = dirty.getWidth();
  rect[3] = dirty.getHeight();
  return true;
}

void registerFrameworkClasses() {
  // The classes of this layer; the higher layers add theirs through their
  // registrars.
  TClass::registerClass(&TComponentUi::s_class);
  TClass::registerClass(&TContainer::s_class);
  TClass::registerClass(&TWindow::s_class);
  TClass::registerClass(&TSoftkeyPane::s_class);
  TClass::registerClass(&TContainerReader::s_class);
  TClass::registerClass(&StdReaderWindow::s_class);
  // Runs in the order of adding, once the registry exists and holds the framework's own classes.
  for (int i = 0; i < g_registrarCount; ++i) g_registrars[i]();
}

void startDefaultUiSet() {
  TUiSet::setSkinReader(&readSkinRecord);
  TRef set(new TUiSet(TString(kUiSetName)));
  TRef reader(new TResourceReader());
  if (!set || !reader) return;
  // A missing skin file leaves the looks with their defaults.
  reader.as<TResourceReader>()->addFile(ZIMPL_getFrameworkResName(), 0, 0);
  // The reader is attached before any row is registered, because eager rows make their look at
  // once and looks read their records through it.
  set.as<TUiSet>()->setResourceReader(reader.get());
  for (const UiEntry& e : kUiEntries) {
    const TClass* component = TZIM_findKnownClass(e.componentClass);
    const TClass* look = TZIM_findKnownClass(e.lookClass);
    // A row with either class unknown is skipped without an error, so a program that never
    // registers a widget's classes simply has no entry for it.
    if (component && look) set.as<TUiSet>()->registerUi(component, look, e.eager, e.lookResourceId);
  }
  TUiSetRegistry::registerUiSet(set.as<TUiSet>());
}

void startFramework() {
  {
    TCppSysHeapScope sysHeap(true);
    initTypeIDs();
    TClass::initRegistry();
    registerFrameworkClasses();
  }
  // Must follow the class registration, since the rows are resolved by class name.
  startDefaultUiSet();
  ZIMPL_timerInit();
  // The provider looks up the current application on each call, so it can be set before one
  // exists.
  ZIMPL_setDirtyRectProvider(&currentDirtyRect);
  // Window stacks play screen transitions and windows run component
  // animations through these.
  TTransitionAnimator::install();
  TAnimationManager::install();
  // The text keypad is the host's own overlay: there is no resource library
  // to load for it.
}

void stopFramework() {
  // The UI set goes first, while the class records it was built from are still registered.
  TUiSetRegistry::unregisterUiSet(TString(kUiSetName));
  TCppSysHeapScope sysHeap(true);
  TClass::finalizeRegistry();
  TUiSetRegistry::destroy();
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
  // Set only after the start has finished, so registrars still read 0 from TZIM_getStartCount.
  g_startCount = 1;
  return g_startCount;
}

int TZIM_Finalize() {
  TCppSysHeapScope sysHeap(true);
  // A surplus call while stopped changes nothing and answers 0.
  if (g_startCount < 1) return g_startCount;
  if (g_startCount > 1) return --g_startCount;
  stopFramework();
  g_startCount = 0;
  return g_startCount;
}

int TZIM_getStartCount() { return g_startCount; }

bool TZIM_addClassRegistrar(TZimClassRegistrar registrar) {
  if (!registrar) return false;
  for (int i = 0; i < g_registrarCount; ++i) {
    // Checked before the capacity, so adding a known registrar again succeeds even when the list
    // is full, and it still runs once per start.
    if (g_registrars[i] == registrar) return true;
  }
  if (g_registrarCount >= kMaxRegistrars) return false;
  g_registrars[g_registrarCount++] = registrar;
  return true;
}

bool TZIM_addCodeOnlyClass(const TClass* record) {
  if (!record || !record->className) return false;
  for (int i = 0; i < g_codeOnlyCount; ++i) {
    if (g_codeOnly[i] == record) return true;
  }
  if (g_codeOnlyCount >= kMaxCodeOnly) return false;
  // Only the pointer is kept, so the record must stay alive as long as lookups can reach it.
  g_codeOnly[g_codeOnlyCount++] = record;
  return true;
}

const TClass* TZIM_findKnownClass(const char* name) {
  if (!name) return nullptr;
  TClassRegistry* registry = TClass::getRegistry();
  // A registered class wins over a code-only one of the same name. Before the first start there
  // may be no registry, and only the code-only list is searched.
  if (const TClass* record = registry ? registry->get(TString(name)) : nullptr) return record;
  for (int i = 0; i < g_codeOnlyCount; ++i) {
    if (std::strcmp(g_codeOnly[i]->className, name) == 0) return g_codeOnly[i];
  }
  return nullptr;
}

TComponentReaderCreatorTable* TZIM_getStandardReaderTable() {
  return g_standardRegistered ? &g_standardTable : nullptr;
}

void TZIM_getZimVersion(char* buffer, int size) {
  if (!buffer || size < 1) return;
  // The whole text needs 27 bytes with its terminator; a size of 4 leaves just "2.0".
  ZIMCLIB_snprintf(buffer, static_cast<size_t>(size), "%s (%s %s)", "2.0", "Jan 14 2010", "14:44:36");
}

void TZIM_debugLog(const char* format, ...) {
  if (!format) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  ZIMCLIB_vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // The text is passed as an argument, not as the format, so a percent sign in it is printed and
  // not expanded again.
  ZIMCLIB_printf("%s", buffer);
}

int TZIM_assert(const char* format, ...) {
  if (!format) return 0;
  char message[1024];
  va_list args;
  va_start(args, format);
  ZIMCLIB_vsnprintf(message, sizeof message, format, args);
  va_end(args);
  TZIM_debugLog("%s", message);
  // The prefix takes 12 bytes and the newline 1, so the longest message of 1023 bytes plus the
  // terminator needs 1037 of these 1040.
  char line[1024 + 16];
  ZIMCLIB_snprintf(line, sizeof line, "[MIRSO LOG] %s\n", message);
  ZIMPL_debugShowAssertMessage(line);
  return 0;
}
