/*
 * Keeps object references under int keys, with growth, replacement and clearing done by the string
 * table's static helpers. Only the bucket choice differs: the key itself, taken as unsigned,
 * modulo the bucket count. With 11 buckets, keys 14 and -1 both fall into bucket 3 and share a
 * chain.
 */
#include "base/TIntHash.h"

#include "base/THashtable.h"
#include "base/ZimNew.h"

TIntHash::TIntHash()
    : m_bucketCount(THashtable::kInitialBuckets),
      m_threshold(THashtable::thresholdFor(THashtable::kInitialBuckets, THashtable::kLoadFactor)),
      m_loadFactor(THashtable::kLoadFactor) {}

TIntHash::~TIntHash() {
  removeAll();
  ZIMPL_memFreeApp(m_buckets);
}

TIntHash::Entry* TIntHash::findEntry(int key, int* bucketIndex) const {
  return findIn(m_buckets, m_bucketCount, key, bucketIndex);
}

void TIntHash::put(int key, TObject* object) {
  if (!THashtable::ensureBuckets(m_buckets, m_bucketCount)) return;
  if (m_count > m_threshold) {
    THashtable::rehash(m_buckets, m_bucketCount, m_threshold, m_loadFactor,
                       [](const Entry& e, uint32_t n) { return bucketOf(e.key, n); });
  }
  // findEntry sets index even when it finds nothing, so the new entry goes there without another
  // calculation. The search has to follow the growth step, which changes the bucket count and with
  // it the index.
  int index = 0;
  if (Entry* existing = findEntry(key, &index)) {
    THashtable::replaceValue(existing->value, object);
    return;
  }
  Entry* e = zimNew<Entry>();
  if (e == nullptr) return;
  e->key = key;
  e->value = object;
  if (object != nullptr) object->addRef();
  e->next = m_buckets[index];
  m_buckets[index] = e;
  ++m_count;
}

bool TIntHash::get(int key, TRef& out) const {
  const Entry* e = findEntry(key);
  if (e == nullptr) return false;
  out.assign(e->value);
  return true;
}

void TIntHash::removeAll() {
  Entry* all = THashtable::unlinkAll(m_buckets, m_bucketCount);
  m_count = 0;
  THashtable::freeReleasing(all);
}
