/*
 * Keeps class records in chained buckets keyed by name. A put first makes sure the bucket array is
 * there, grows it when the count has passed the threshold, and then updates or adds an entry. A
 * get searches the same chains and changes nothing.
 */
#include "base/TClassRegistry.h"

#include "base/THashtable.h"
#include "base/ZimNew.h"

TClassRegistry::TClassRegistry()
    : m_threshold(THashtable::thresholdFor(kInitialBuckets, THashtable::kLoadFactor)),
      m_loadFactor(THashtable::kLoadFactor) {}

TClassRegistry::~TClassRegistry() {
  THashtable::freeEntries(THashtable::unlinkAll(m_buckets, m_bucketCount));
  ZIMPL_memFreeApp(m_buckets);
}

void TClassRegistry::put(const TString& name, const TClass* record) {
  if (!THashtable::ensureBuckets(m_buckets, m_bucketCount)) return;
  if (m_count > m_threshold) {
    THashtable::rehash(m_buckets, m_bucketCount, m_threshold, m_loadFactor,
                       [](const Entry& e, uint32_t n) { return THashtable::indexOf(e.key, n); });
  }
  if (Entry* existing = THashtable::find(m_buckets, m_bucketCount, name)) {
    existing->record = record;
    return;
  }
  Entry* e = zimNew<Entry>();
  if (e == nullptr) return;
  // Taken after any rehash, since the index depends on the current bucket count; the entry then
  // becomes the head of its chain.
  uint32_t index = THashtable::indexOf(name, m_bucketCount);
  e->key = name;
  e->record = record;
  e->next = m_buckets[index];
  m_buckets[index] = e;
  ++m_count;
}

const TClass* TClassRegistry::get(const TString& name) const {
  const Entry* e = THashtable::find(m_buckets, m_bucketCount, name);
  return e != nullptr ? e->record : nullptr;
}
