#include "base/TClass.h"

#include "base/TClassRegistry.h"

namespace {

TObject* createNothing(const TClass* record, void* argument) {
  (void)record;
  (void)argument;
  return nullptr;
}

TClassRegistry* g_registry = nullptr;

// The component classes registered at framework start, in this order:
//   TSoftkeyPane, TComponentUi, TContainer, TWindow, TButton, TCheckBox,
//   TComboBox, TDialog, TFrame, TImageLabel, TLabel, TList, TMenu,
//   TMessageBox, TProgressBar, TRadioButton, TScrollBar, TScrollPane,
//   TSlider, TSpin, TStandardDialog, TTab, TTextArea, TTextField,
//   TSearchField, TSubTitle, TTitle, TMenubar, TTimePicker, TLabelEx,
//   TSlidingTab, TMedia.
// Each class adds its record (&TName::s_class) here, at its place in that
// order, when it is written. TCalendar has a record but is never registered.
const TClass* const kRegisteredRecords[] = {
    nullptr,  // end of the list
};

}  // namespace

const TClass TRootClass = {"TRootClass", &createNothing};

TObject* TClass::newInstance(const TClass* record, void* argument) {
  if (record == nullptr || record->creator == nullptr) return nullptr;
  return record->creator(record, argument);
}

bool TClass::isRootClass(const TClass* record) { return record == &TRootClass; }

int TClass::initRegistry() {
  if (g_registry != nullptr) return 1;
  auto* registry = new TClassRegistry();
  if (registry == nullptr) return 0;
  registry->addRef();
  g_registry = registry;
  for (const TClass* const* record = kRegisteredRecords; *record != nullptr; ++record) {
    registerClass(*record);
  }
  return 1;
}

void TClass::finalizeRegistry() {
  TClassRegistry* registry = g_registry;
  g_registry = nullptr;
  if (registry != nullptr) registry->release();
}

void TClass::registerClass(const TClass* record) {
  if (g_registry == nullptr || record == nullptr || record->className == nullptr) return;
  g_registry->put(TString(record->className), record);
}

TClassRegistry* TClass::getRegistry() { return g_registry; }
