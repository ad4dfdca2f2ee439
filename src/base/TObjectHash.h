#pragma once
// The property store of components, looks and readers: string keys
// ("bg.focused", "softkey.left") to object values held by reference.
#include "base/THashtable.h"
#include "base/TObject.h"
#include "base/TRef.h"
#include "base/TString.h"

class TObjectHash : public TObject {
 public:
  TObjectHash();
  ~TObjectHash() override;

  // Stores a non-null value (the store takes its own reference, releasing
  // an old value); a null value removes the key.
  void put(const TString& key, TObject* value);
  // The value or null; no reference is added for the caller.
  TObject* get(const TString& key) const;
  // The same for a key given as zero-terminated bytes: a look-up made at
  // every paint need not make a string of its key.
  TObject* get(const char* key) const;
  // And for a key hashed beforehand.
  TObject* get(const THashtable::Key& key) const;
  // Removes the key and releases its value.
  void remove(const TString& key);

  THashtable* getHashtable() const;

 private:
  TRef m_table;
};
