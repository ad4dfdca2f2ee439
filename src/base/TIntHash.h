#pragma once
// An int-keyed chained hash table of object references (typed look
// properties, behaviour tables). Grows as the string-keyed table.
#include <cstdint>

#include "base/TObject.h"
#include "base/TRef.h"

class TIntHash : public TObject {
 public:
  struct Entry {
    int key;
    TObject* value;
    Entry* next;
  };

  TIntHash();
  ~TIntHash() override;

  // Stores the object under the key with a reference of the table's own;
  // an existing key gets the new value.
  void put(int key, TObject* object);
  // True with the value assigned to out when found.
  bool get(int key, TRef& out) const;
  // Releases every value and frees the entries; the buckets stay.
  void removeAll();
  // The key's entry or null; bucketIndex (when given) receives its bucket.
  Entry* findEntry(int key, int* bucketIndex = nullptr) const;

  int size() const { return static_cast<int>(m_count); }
  int bucketCount() const { return static_cast<int>(m_bucketCount); }
  int threshold() const { return static_cast<int>(m_threshold); }

  // The bucket of an int key (the key taken as unsigned, so negative keys
  // land inside the table too).
  static uint32_t bucketOf(int key, uint32_t bucketCount) {
    return static_cast<uint32_t>(key) % bucketCount;
  }
  // The entry of an int key in its chain, or null; bucketIndex (when
  // given) receives the key's bucket. Serves both int-keyed tables.
  template <class E>
  static E* findIn(E* const* buckets, uint32_t bucketCount, int key, int* bucketIndex) {
    uint32_t index = bucketOf(key, bucketCount);
    if (bucketIndex != nullptr) *bucketIndex = static_cast<int>(index);
    if (buckets == nullptr) return nullptr;
    for (E* e = buckets[index]; e != nullptr; e = e->next) {
      if (e->key == key) return e;
    }
    return nullptr;
  }

 private:
  uint32_t m_bucketCount;
  uint32_t m_count = 0;
  uint32_t m_threshold;
  uint32_t m_loadFactor;
  Entry** m_buckets = nullptr;
};
