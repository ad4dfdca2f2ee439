/*
 * Keeps UI sets in one process-wide hash table and answers look requests by set name, from the
 * default set, or from whichever set has a look. The first registration creates the table and
 * fixes the default name; lookups before that, or after destroy, find no table and return null.
 * Requests for a look are passed on to the TUiSet found.
 */
#include "ui/TUiSetRegistry.h"

#include "base/TCppSysHeapScope.h"
#include "base/THashtable.h"
#include "ui/TComponentUi.h"
#include "ui/TUiSet.h"

namespace {

struct Registry {
  TRef sets;  // THashtable: name -> TUiSet
  TString defaultName;
};

Registry* g_registry = nullptr;

THashtable* table() { return g_registry ? g_registry->sets.as<THashtable>() : nullptr; }

}  // namespace

bool TUiSetRegistry::registerUiSet(TUiSet* set) {
  if (set == nullptr || set->getName().length() == 0) return false;
  TCppSysHeapScope sysHeap(true);
  if (g_registry == nullptr) {
    g_registry = new (std::nothrow) Registry();
    if (g_registry == nullptr) return false;
    g_registry->sets = new THashtable();
  }
  THashtable* sets = table();
  // A second set under a taken name is refused and the first one stays.
  if (sets == nullptr || sets->containsKey(set->getName())) return false;
  sets->put(set->getName(), set);
  // The default is kept as a name, not a pointer. Unregistering that set leaves the name in place,
  // so there is no default until a set of the same name is registered again.
  if (g_registry->defaultName.length() == 0) g_registry->defaultName = set->getName();
  return true;
}

// False only for an empty name; a name that is not registered still gives true.
bool TUiSetRegistry::unregisterUiSet(const TString& name) {
  if (name.length() == 0) return false;
  if (THashtable* sets = table()) sets->removeKey(name);
  return true;
}

TUiSet* TUiSetRegistry::findByName(const TString& name) {
  THashtable* sets = table();
  if (name.length() == 0 || sets == nullptr) return nullptr;
  return static_cast<TUiSet*>(sets->lookup(name));
}

TUiSet* TUiSetRegistry::getDefault() {
  return g_registry ? findByName(g_registry->defaultName) : nullptr;
}

TComponentUi* TUiSetRegistry::findComponentUi(const TClass* componentClass, const TString& setName) {
  TUiSet* set = findByName(setName);
  return set ? set->getComponentUi(componentClass) : nullptr;
}

TComponentUi* TUiSetRegistry::findAnyComponentUi(const TClass* componentClass) {
  THashtable* sets = table();
  if (sets == nullptr || componentClass == nullptr) return nullptr;
  if (TUiSet* set = getDefault()) {
    if (TComponentUi* look = set->getComponentUi(componentClass)) return look;
  }
  TString* names = nullptr;
  // The keys come in the table's order, not in order of registration, which decides the set that
  // wins when several have a look. The array belongs to this method, which frees it below.
  int count = sets->getKeys(names);
  TComponentUi* found = nullptr;
  for (int i = 0; i < count && found == nullptr; ++i) {
    if (auto* set = static_cast<TUiSet*>(sets->lookup(names[i]))) found = set->getComponentUi(componentClass);
  }
  delete[] names;
  return found;
}

TComponentUi* TUiSetRegistry::createComponentUi(const TClass* componentClass, const TString& setName) {
  TUiSet* set = findByName(setName);
  return set ? set->newComponentUi(componentClass) : nullptr;
}

bool TUiSetRegistry::destroy() {
  TCppSysHeapScope sysHeap(true);
  Registry* registry = g_registry;
  // Cleared before the delete, so a lookup made while the sets are being destroyed finds no
  // registry instead of a half-destroyed one.
  g_registry = nullptr;
  delete registry;
  return true;
}
