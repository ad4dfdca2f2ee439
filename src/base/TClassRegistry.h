#pragma once
// The registry of class records by class name: a chained string-keyed table
// whose entries point at static records (not counted). 31 buckets, grown as
// the hash tables.
#include <cstdint>

#include "base/TObject.h"
#include "base/TString.h"

class TClass;

class TClassRegistry : public TObject {
 public:
  struct Entry {
    TString key;
    const TClass* record;
    Entry* next;
  };

  TClassRegistry();
  ~TClassRegistry() override;

  // Puts the record under the name; an existing name gets the new record.
  void put(const TString& name, const TClass* record);
  // The record under the name, or null.
  const TClass* get(const TString& name) const;

  int size() const { return static_cast<int>(m_count); }
  int bucketCount() const { return static_cast<int>(m_bucketCount); }

  static constexpr uint32_t kInitialBuckets = 31;

 private:
  uint32_t m_bucketCount = kInitialBuckets;
  uint32_t m_count = 0;
  uint32_t m_threshold = 0;
  uint32_t m_loadFactor = 0;
  Entry** m_buckets = nullptr;
};
