#pragma once
// A string-keyed chained hash table of object references: each entry holds
// one reference to its value. Buckets are made on the first insertion; the
// table grows to 2n + 1 buckets when an insertion finds more entries than
// the threshold (bucket count x load factor / 1024). New entries go to the
// front of their chain.
//
// The static helpers (key hash, bucket choice, chain search, growth) serve
// every chained table of the framework.
#include <cstdint>

#include "base/TObject.h"
#include "base/TRef.h"
#include "base/TString.h"
#include "base/ZimNew.h"

class THashtable : public TObject {
 public:
  struct Entry {
    TString key;
    TObject* value;
    Entry* next;
  };

  // A key given as zero-terminated bytes with its length and hash worked
  // out once (at compile time for a literal): a look-up made at every paint
  // need neither make a string of its key nor measure and hash it.
  struct Key {
    const char* bytes;
    int length;
    uint32_t hash;
    constexpr explicit Key(const char* s) : bytes(s), length(lengthOf(s)), hash(hashOf(s, lengthOf(s))) {}

   private:
    static constexpr int lengthOf(const char* s) {
      int n = 0;
      while (s[n] != '\0') ++n;
      return n;
    }
    static constexpr uint32_t hashOf(const char* s, int n) {
      uint32_t h = 0;
      for (int i = 0; i < n; ++i) h = h * 5 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(s[i])));
      return h;
    }
  };

  THashtable();
  ~THashtable() override;

  // Stores the object under the key (the table takes its own reference; an
  // existing key's old value is released).
  void put(const TString& key, TObject* object);
  // True with the value assigned to out when the key exists.
  bool get(const TString& key, TRef& out) const;
  // The value without a reference for the caller; null when absent.
  TObject* lookup(const TString& key) const;
  // The same for a key given as zero-terminated bytes (null: the empty
  // key), without making a string of it.
  TObject* lookup(const char* key) const;
  TObject* lookup(const Key& key) const;
  // Unlinks the key's entry and hands its value to out; false when absent.
  bool remove(const TString& key, TRef& out);
  bool containsKey(const TString& key) const;
  // Removes the key and releases its value; true when it existed.
  bool removeKey(const TString& key);
  // Copies of every key, bucket by bucket in chain order, into a new array
  // (free it with delete[]); answers the entry count. Before the first
  // insertion out is null.
  int getKeys(TString*& out) const;
  // Frees every entry, releasing the values; the buckets stay.
  void clear();

  int size() const { return static_cast<int>(m_count); }
  int bucketCount() const { return static_cast<int>(m_bucketCount); }
  int threshold() const { return static_cast<int>(m_threshold); }

  static constexpr uint32_t kInitialBuckets = 11;
  static constexpr uint32_t kLoadFactor = 750;

  // h = h * 5 + c over the key's bytes taken as signed values.
  static uint32_t hashString(const TString& key);
  static uint32_t hashBytes(const char* bytes, int n);
  // The bucket of a key.
  static uint32_t indexOf(const TString& key, uint32_t bucketCount) {
    return hashString(key) % bucketCount;
  }
  // The entry of the key in its chain, or null.
  template <class E>
  static E* find(E* const* buckets, uint32_t bucketCount, const TString& key) {
    if (buckets == nullptr) return nullptr;
    for (E* e = buckets[indexOf(key, bucketCount)]; e != nullptr; e = e->next) {
      if (e->key == key) return e;
    }
    return nullptr;
  }
  // Makes the zero-filled bucket array on first use; false when it cannot.
  template <class E>
  static bool ensureBuckets(E**& buckets, uint32_t bucketCount) {
    if (buckets == nullptr) buckets = static_cast<E**>(zimCallocArray(bucketCount, sizeof(E*)));
    return buckets != nullptr;
  }
  // Empties every chain and hands its entries back as one list through
  // next, so that the caller frees them while the table already looks empty
  // (a value's release may run a destructor that uses the table).
  template <class E>
  static E* unlinkAll(E** buckets, uint32_t bucketCount) {
    E* all = nullptr;
    if (buckets == nullptr) return all;
    for (uint32_t b = 0; b < bucketCount; ++b) {
      E* e = buckets[b];
      buckets[b] = nullptr;
      while (e != nullptr) {
        E* next = e->next;
        e->next = all;
        all = e;
        e = next;
      }
    }
    return all;
  }
  // Frees a list of unlinkAll whose values hold no references.
  template <class E>
  static void freeEntries(E* all) {
    while (all != nullptr) {
      E* next = all->next;
      zimDelete(all);
      all = next;
    }
  }
  // Frees a list of unlinkAll whose values are object references.
  template <class E>
  static void freeReleasing(E* all) {
    while (all != nullptr) {
      E* next = all->next;
      TObject* value = all->value;
      zimDelete(all);
      if (value != nullptr) value->release();
      all = next;
    }
  }
  // Gives an entry's value slot the object with a reference of its own and
  // releases the object it held.
  static void replaceValue(TObject*& slot, TObject* object) {
    if (slot == object) return;
    if (object != nullptr) object->addRef();
    TObject* old = slot;
    slot = object;
    if (old != nullptr) old->release();
  }
  // Copies of every key, bucket by bucket in chain order, into a new array
  // (null before the first insertion); answers how many.
  template <class K, class E>
  static int collectKeys(E* const* buckets, uint32_t bucketCount, uint32_t count, K*& out) {
    out = nullptr;
    if (buckets == nullptr) return 0;
    out = new K[count];
    int i = 0;
    for (uint32_t b = 0; b < bucketCount; ++b) {
      for (const E* e = buckets[b]; e != nullptr; e = e->next) out[i++] = e->key;
    }
    return i;
  }
  static uint32_t thresholdFor(uint32_t bucketCount, uint32_t loadFactor) {
    return static_cast<uint32_t>(static_cast<int64_t>(bucketCount) * loadFactor / 1024);
  }
  // Moves every entry, bucket by bucket from the front of each chain, onto
  // the front of its chain in 2n + 1 new buckets. Leaves the table as it was
  // when the new buckets cannot be made.
  template <class E, class BucketOf>
  static bool rehash(E**& buckets, uint32_t& bucketCount, uint32_t& threshold,
                     uint32_t loadFactor, BucketOf bucketOf) {
    if (bucketCount > 0x3FFFFFFF) return false;
    uint32_t newCount = bucketCount * 2 + 1;
    E** fresh = static_cast<E**>(zimCallocArray(newCount, sizeof(E*)));
    if (fresh == nullptr) return false;
    for (uint32_t b = 0; b < bucketCount; ++b) {
      E* e = buckets[b];
      while (e != nullptr) {
        E* next = e->next;
        uint32_t index = bucketOf(*e, newCount);
        e->next = fresh[index];
        fresh[index] = e;
        e = next;
      }
    }
    ZIMPL_memFreeApp(buckets);
    buckets = fresh;
    bucketCount = newCount;
    threshold = thresholdFor(newCount, loadFactor);
    return true;
  }

 private:
  Entry* findEntry(const TString& key) const;

  uint32_t m_bucketCount = kInitialBuckets;
  uint32_t m_count = 0;
  uint32_t m_threshold = 0;
  uint32_t m_loadFactor = kLoadFactor;
  Entry** m_buckets = nullptr;
};
