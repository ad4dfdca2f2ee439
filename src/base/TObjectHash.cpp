/*
 * Wraps a string-keyed table behind an interface in which putting null removes the key, so a null
 * stored through put never occurs and cannot be confused with a missing key.
 */
#include "base/TObjectHash.h"

#include "base/THashtable.h"

TObjectHash::TObjectHash() { m_table.assign(new THashtable()); }

TObjectHash::~TObjectHash() = default;

THashtable* TObjectHash::getHashtable() const { return m_table.as<THashtable>(); }

void TObjectHash::put(const TString& key, TObject* value) {
  THashtable* table = getHashtable();
  // The table is null when its allocation in the constructor failed; puts and removals then do
  // nothing, and look-ups find nothing.
  if (table == nullptr) return;
  if (value != nullptr) {
    table->put(key, value);
  } else {
    table->removeKey(key);
  }
}

TObject* TObjectHash::get(const TString& key) const {
  THashtable* table = getHashtable();
  return table != nullptr ? table->lookup(key) : nullptr;
}

TObject* TObjectHash::get(const char* key) const {
  THashtable* table = getHashtable();
  return table != nullptr ? table->lookup(key) : nullptr;
}

TObject* TObjectHash::get(const THashtable::Key& key) const {
  THashtable* table = getHashtable();
  return table != nullptr ? table->lookup(key) : nullptr;
}

void TObjectHash::remove(const TString& key) {
  THashtable* table = getHashtable();
  if (table != nullptr) table->removeKey(key);
}
