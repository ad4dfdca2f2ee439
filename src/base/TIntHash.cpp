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

bool TIntHash::ensureBuckets() {
  if (m_buckets == nullptr) m_buckets = static_cast<Entry**>(zimCallocArray(m_bucketCount, sizeof(Entry*)));
  return m_buckets != nullptr;
}

TIntHash::Entry* TIntHash::findEntry(int key, int* bucketIndex) const {
  uint32_t index = bucketOf(key, m_bucketCount);
  if (bucketIndex != nullptr) *bucketIndex = static_cast<int>(index);
  if (m_buckets == nullptr) return nullptr;
  for (Entry* e = m_buckets[index]; e != nullptr; e = e->next) {
    if (e->key == key) return e;
  }
  return nullptr;
}

void TIntHash::put(int key, TObject* object) {
  if (!ensureBuckets()) return;
  if (m_count > m_threshold) {
    THashtable::rehash(m_buckets, m_bucketCount, m_threshold, m_loadFactor,
                       [](const Entry& e, uint32_t n) { return bucketOf(e.key, n); });
  }
  int index = 0;
  if (Entry* existing = findEntry(key, &index)) {
    if (existing->value == object) return;
    if (object != nullptr) object->addRef();
    TObject* old = existing->value;
    existing->value = object;
    if (old != nullptr) old->release();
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
  if (m_buckets == nullptr) return;
  // Unlinked first: the releases may run destructors that use this table.
  Entry* all = nullptr;
  for (uint32_t b = 0; b < m_bucketCount; ++b) {
    Entry* e = m_buckets[b];
    m_buckets[b] = nullptr;
    while (e != nullptr) {
      Entry* next = e->next;
      e->next = all;
      all = e;
      e = next;
    }
  }
  m_count = 0;
  while (all != nullptr) {
    Entry* next = all->next;
    TObject* value = all->value;
    zimDelete(all);
    if (value != nullptr) value->release();
    all = next;
  }
}
