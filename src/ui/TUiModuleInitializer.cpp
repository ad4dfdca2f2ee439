/*
 * Keeps a fixed table of module pointers that it does not own, with a count of the filled slots.
 * add fills the first gap, while remove and the destructor leave gaps that later modules reuse, so
 * the table order need not be the order of adding.
 */
#include "ui/TUiModuleInitializer.h"

#include "platform/ZimPlatform.h"
#include "ui/TZimFramework.h"

namespace {

TUiModuleInitializer* g_modules[TUiModuleInitializer::kSlots] = {};
int g_count = 0;

void assertMessage(const char* text) {
  TZIM_debugLog("%s", text);
  ZIMPL_debugShowAssertMessage(text);
}

}  // namespace

TUiModuleInitializer::TUiModuleInitializer(const TComponentReaderCreatorTable::Pair* pairs, int count,
                                           int packageId)
    : m_table(pairs, count, packageId), m_packageId(packageId) {}

// Searches by pointer through the whole table, so a module added twice leaves both slots.
TUiModuleInitializer::~TUiModuleInitializer() {
  // A module that was never added leaves the table alone (no message).
  for (auto*& slot : g_modules) {
    if (slot == this) {
      slot = nullptr;
      --g_count;
    }
  }
}

// The full table is tested first, so even a null module logs the message then.
bool TUiModuleInitializer::add(TUiModuleInitializer* module) {
  if (g_count >= kSlots) {
    assertMessage("The Ui Module table is full !!!");
    return false;
  }
  if (module == nullptr) return false;
  for (auto*& slot : g_modules) {
    if (slot == nullptr) {
      slot = module;
      ++g_count;
      return true;
    }
  }
  return false;
}

// A negative id is refused without a message.
bool TUiModuleInitializer::remove(int packageId) {
  if (packageId < 0) return false;
  for (auto*& slot : g_modules) {
    if (slot != nullptr && slot->m_packageId == packageId) {
      slot = nullptr;
      --g_count;
      return true;
    }
  }
  assertMessage("The Ui Module Initializer is not exist !!!");
  return false;
}

int TUiModuleInitializer::getModuleCount() { return g_count; }
