/*
 * Maps int keys to strings held by value in the entries, so no reference counting takes place.
 * Bucket choice and chain search come from the int-keyed object table, growth and clearing from
 * the string-keyed one. Callers receive copies through out parameters, which stay valid after the
 * entry is gone.
 */
#include "base/TIntStringHash.h"

#include "base/THashtable.h"
#include "base/TIntHash.h"
#include "base/ZimNew.h"

TIntStringHash::TIntStringHash()
    : m_bucketCount(THashtable::kInitialBuckets),
      m_threshold(THashtable::thresholdFor(THashtable::kInitialBuckets, THashtable::kLoadFactor)),
      m_loadFactor(THashtable::kLoadFactor) {}

TIntStringHash::~TIntStringHash() {
  removeAll();
  ZIMPL_memFreeApp(m_buckets);
}

TIntStringHash::Entry* TIntStringHash::findEntry(int key, int* bucketIndex) const {
  return TIntHash::findIn(m_buckets, m_bucketCount, key, bucketIndex);
}

void TIntStringHash::put(int key, const TString& value) {
  if (!THashtable::ensureBuckets(m_buckets, m_bucketCount)) return;
  // Growth spreads chains out: keys 3 and 14 share bucket 3 of 11, but go to buckets 3 and 14 of
  // 23.
  if (m_count > m_threshold) {
    THashtable::rehash(m_buckets, m_bucketCount, m_threshold, m_loadFactor,
                       [](const Entry& e, uint32_t n) { return TIntHash::bucketOf(e.key, n); });
  }
  int index = 0;
  if (Entry* existing = findEntry(key, &index)) {
    existing->value = value;
    return;
  }
  Entry* e = zimNew<Entry>();
  if (e == nullptr) return;
  e->key = key;
  e->value = value;
  e->next = m_buckets[index];
  m_buckets[index] = e;
  ++m_count;
}

// The result tells a stored empty string from an absent key; when the key is absent, out keeps its
// previous content.
bool TIntStringHash::get(int key, TString& out) const {
  const Entry* e = findEntry(key);
  if (e == nullptr) return false;
  out = e->value;
  return true;
}

bool TIntStringHash::remove(int key, TString& out) {
  if (m_buckets == nullptr) return false;
  Entry** link = &m_buckets[TIntHash::bucketOf(key, m_bucketCount)];
  while (*link != nullptr && (*link)->key != key) link = &(*link)->next;
  Entry* e = *link;
  if (e == nullptr) return false;
  *link = e->next;
  --m_count;
  // The string lives inside the entry, so it is copied out before the entry is freed.
  out = e->value;
  zimDelete(e);
  return true;
}

bool TIntStringHash::removeKey(int key) {
  TString dropped;
  return remove(key, dropped);
}

void TIntStringHash::removeAll() {
  Entry* all = THashtable::unlinkAll(m_buckets, m_bucketCount);
  m_count = 0;
  // Uses the helper that releases nothing, since the values here are strings and not object
  // references.
  THashtable::freeEntries(all);
}

int TIntStringHash::getKeys(int*& out) const {
  return THashtable::collectKeys(m_buckets, m_bucketCount, m_count, out);
}
