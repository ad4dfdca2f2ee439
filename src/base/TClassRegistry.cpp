#include "base/TClassRegistry.h"

#include "base/THashtable.h"
#include "base/ZimNew.h"

TClassRegistry::TClassRegistry()
    : m_threshold(THashtable::thresholdFor(kInitialBuckets, THashtable::kLoadFactor)),
      m_loadFactor(THashtable::kLoadFactor) {}

TClassRegistry::~TClassRegistry() {
  if (m_buckets == nullptr) return;
  for (uint32_t b = 0; b < m_bucketCount; ++b) {
    Entry* e = m_buckets[b];
    while (e != nullptr) {
      Entry* next = e->next;
      zimDelete(e);
      e = next;
    }
  }
  ZIMPL_memFreeApp(m_buckets);
}

void TClassRegistry::put(const TString& name, const TClass* record) {
  if (m_buckets == nullptr) {
    m_buckets = static_cast<Entry**>(zimCallocArray(m_bucketCount, sizeof(Entry*)));
    if (m_buckets == nullptr) return;
  }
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
