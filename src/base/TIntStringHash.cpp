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

bool TIntStringHash::ensureBuckets() {
  if (m_buckets == nullptr) m_buckets = static_cast<Entry**>(zimCallocArray(m_bucketCount, sizeof(Entry*)));
  return m_buckets != nullptr;
}

TIntStringHash::Entry* TIntStringHash::findEntry(int key, int* bucketIndex) const {
  uint32_t index = TIntHash::bucketOf(key, m_bucketCount);
  if (bucketIndex != nullptr) *bucketIndex = static_cast<int>(index);
  if (m_buckets == nullptr) return nullptr;
  for (Entry* e = m_buckets[index]; e != nullptr; e = e->next) {
    if (e->key == key) return e;
  }
  return nullptr;
}

void TIntStringHash::put(int key, const TString& value) {
  if (!ensureBuckets()) return;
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
  out = e->value;
  zimDelete(e);
  return true;
}

bool TIntStringHash::removeKey(int key) {
  TString dropped;
  return remove(key, dropped);
}

void TIntStringHash::removeAll() {
  if (m_buckets == nullptr) return;
  for (uint32_t b = 0; b < m_bucketCount; ++b) {
    Entry* e = m_buckets[b];
    m_buckets[b] = nullptr;
    while (e != nullptr) {
      Entry* next = e->next;
      zimDelete(e);
      e = next;
    }
  }
  m_count = 0;
}

int TIntStringHash::getKeys(int*& out) const {
  out = nullptr;
  if (m_buckets == nullptr) return 0;
  out = new int[m_count];
  int i = 0;
  for (uint32_t b = 0; b < m_bucketCount; ++b) {
    for (const Entry* e = m_buckets[b]; e != nullptr; e = e->next) out[i++] = e->key;
  }
  return i;
}
