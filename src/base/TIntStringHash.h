#pragma once
// An int-keyed chained hash table of strings. Grows as the string-keyed
// table.
#include <cstdint>

#include "base/TObject.h"
#include "base/TString.h"

class TIntStringHash : public TObject {
 public:
  struct Entry {
    int key;
    TString value;
    Entry* next;
  };

  TIntStringHash();
  ~TIntStringHash() override;

  // Stores the string under the key; an existing key gets the new string.
  void put(int key, const TString& value);
  // Copies the stored string to out; true when found.
  bool get(int key, TString& out) const;
  // Unlinks the entry and hands its string to out; false when absent.
  bool remove(int key, TString& out);
  bool removeKey(int key);
  // Frees every entry; the buckets stay.
  void removeAll();
  // Every key, bucket by bucket, in a new array (free it with delete[]);
  // answers the count. 0 and null before the first insertion.
  int getKeys(int*& out) const;
  Entry* findEntry(int key, int* bucketIndex = nullptr) const;

  int size() const { return static_cast<int>(m_count); }
  int bucketCount() const { return static_cast<int>(m_bucketCount); }

 private:
  uint32_t m_bucketCount;
  uint32_t m_count = 0;
  uint32_t m_threshold;
  uint32_t m_loadFactor;
  Entry** m_buckets = nullptr;
};
