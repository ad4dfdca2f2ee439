/*
 * Answers look requests by passing the class on to the single UI set it holds. The record is
 * allocated without throwing, so every access checks it: after a failed allocation the getters
 * return null and setUiSet does nothing.
 */
#include "ui/TAppComponentManager.h"

#include <new>

#include "base/TClass.h"
#include "ui/TUiSet.h"

struct TAppComponentManager::Record {
  TRef first;
  TRef uiSet;
  TRef third;
  TRef fourth;
};

TAppComponentManager::TAppComponentManager() : m_record(new (std::nothrow) Record) {}

TAppComponentManager::~TAppComponentManager() { delete m_record; }

TComponentUi* TAppComponentManager::getComponentUi(const TClass* componentClass) {
  TUiSet* set = getUiSet();
  return set ? set->getComponentUi(componentClass) : nullptr;
}

TUiSet* TAppComponentManager::getUiSet() const { return m_record ? m_record->uiSet.as<TUiSet>() : nullptr; }

void TAppComponentManager::setUiSet(TUiSet* set) {
  if (m_record) m_record->uiSet = set;
}
