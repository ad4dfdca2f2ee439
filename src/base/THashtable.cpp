/*
 * Keeps object references under string keys, using static helpers that the int-keyed tables call
 * as well. Each access reduces the key's hash modulo the bucket count and walks that one chain
 * comparing whole keys. Insertion takes a reference to the value. Replacing, removing and clearing
 * give it back only once the links and the count are settled, because a release may run a
 * destructor that comes back to this table.
 */
#include "base/THashtable.h"

#include <cstring>

// Must give the same result as the hash in Key, or look-ups by a prepared key would search the
// wrong bucket. "ab" gives 97 * 5 + 98 = 583, which is bucket 0 of 11.
uint32_t THashtable::hashBytes(const char* bytes, int n) {
  uint32_t h = 0;
  for (int i = 0; i < n; ++i) {
    h = h * 5 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[i])));
  }
  return h;
}

uint32_t THashtable::hashString(const TString& key) { return hashBytes(key.c_str(), key.length()); }

THashtable::THashtable() : m_threshold(thresholdFor(kInitialBuckets, kLoadFactor)) {}

THashtable::~THashtable() {
  clear();
  ZIMPL_memFreeApp(m_buckets);
}

THashtable::Entry* THashtable::findEntry(const TString& key) const {
  return find(m_buckets, m_bucketCount, key);
}

void THashtable::put(const TString& key, TObject* object) {
  if (!ensureBuckets(m_buckets, m_bucketCount)) return;
  // Tested before the key is searched, so replacing a value can grow the table too. With 11
  // buckets the threshold is 8, so the put that finds 9 entries grows it to 23 buckets and a
  // threshold of 16. If growth fails, insertion goes on with longer chains.
  if (m_count > m_threshold) {
    rehash(m_buckets, m_bucketCount, m_threshold, m_loadFactor,
           [](const Entry& e, uint32_t n) { return indexOf(e.key, n); });
  }
  if (Entry* existing = findEntry(key)) {
    replaceValue(existing->value, object);
    return;
  }
  Entry* e = zimNew<Entry>();
  if (e == nullptr) return;
  uint32_t index = indexOf(key, m_bucketCount);
  e->key = key;
  e->value = object;
  if (object != nullptr) object->addRef();
  e->next = m_buckets[index];
  m_buckets[index] = e;
  ++m_count;
}

// A key stored with a null object answers true here, while lookup returns null both for it and for
// an absent key.
bool THashtable::get(const TString& key, TRef& out) const {
  const Entry* e = findEntry(key);
  if (e == nullptr) return false;
  out.assign(e->value);
  return true;
}

TObject* THashtable::lookup(const TString& key) const {
  const Entry* e = findEntry(key);
  return e != nullptr ? e->value : nullptr;
}

TObject* THashtable::lookup(const char* key) const {
  if (m_buckets == nullptr) return nullptr;
  if (key == nullptr) key = "";
  const size_t n = std::strlen(key);
  if (n > static_cast<size_t>(TString::kMaxLength)) return nullptr;  // no such key can be stored
  return lookup(Key(key));
}

TObject* THashtable::lookup(const Key& key) const {
  if (m_buckets == nullptr || key.length > TString::kMaxLength) return nullptr;
  for (const Entry* e = m_buckets[key.hash % m_bucketCount]; e != nullptr; e = e->next) {
    // Comparing lengths first keeps "ab" from matching "abc" and bounds the byte comparison.
    if (e->key.length() == key.length && std::memcmp(e->key.c_str(), key.bytes, static_cast<size_t>(key.length)) == 0)
      return e->value;
  }
  return nullptr;
}

bool THashtable::remove(const TString& key, TRef& out) {
  if (m_buckets == nullptr) return false;
  // Walks the address of each link, so the first entry of a chain is unlinked the same way as a
  // later one.
  Entry** link = &m_buckets[indexOf(key, m_bucketCount)];
  while (*link != nullptr && !((*link)->key == key)) link = &(*link)->next;
  Entry* e = *link;
  if (e == nullptr) return false;
  *link = e->next;
  --m_count;
  TObject* value = e->value;
  zimDelete(e);
  out.assign(value);
  // Dropped only after out has been assigned, so a value held by nothing else is not deleted
  // before the caller receives it.
  if (value != nullptr) value->release();
  return true;
}

bool THashtable::containsKey(const TString& key) const { return findEntry(key) != nullptr; }

bool THashtable::removeKey(const TString& key) {
  TRef dropped;
  return remove(key, dropped);
}

int THashtable::getKeys(TString*& out) const { return collectKeys(m_buckets, m_bucketCount, m_count, out); }

void THashtable::clear() {
  Entry* all = unlinkAll(m_buckets, m_bucketCount);
  m_count = 0;
  freeReleasing(all);
}
