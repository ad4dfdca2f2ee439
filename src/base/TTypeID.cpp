/*
 * Keeps a table with one object per type id and answers lookups from it. The classes differ in how
 * they treat a field: plain values are moved as bytes, strings are assigned, and references go
 * through TRef. Lookups give null until initTypeIDs has run, and again after finalizeTypeIDs.
 */
#include "base/TTypeID.h"

#include <cstdint>
#include <cstring>

#include "base/TCppSysHeapScope.h"
#include "base/TRef.h"
#include "base/TString.h"
#include "platform/ZimPlatform.h"

// Being noexcept, a null result makes the new expression yield null without running a constructor.
// The size check protects the narrowing to int.
void* TTypeID::operator new(decltype(sizeof 0) size) noexcept {
  if (size > 0x7FFFFFFF) return nullptr;
  return ZIMPL_memCallocApp(static_cast<int>(size));
}

void TTypeID::operator delete(void* p) noexcept { ZIMPL_memFreeApp(p); }

namespace {

// A value of a fixed number of bytes.
class TPlainTypeID : public TTypeID {
 public:
  TPlainTypeID(int id, std::size_t bytes) : m_id(id), m_bytes(bytes) {}
  void* get(void* field) const override { return field; }
  void copy(void* destination, const void* source) const override {
    // memmove, so a field may be copied onto itself or onto an overlapping one.
    if (destination != nullptr && source != nullptr) std::memmove(destination, source, m_bytes);
  }
  int typeId() const override { return m_id; }

 private:
  int m_id;
  std::size_t m_bytes;
};

class TStringTypeID : public TTypeID {
 public:
  void* get(void* field) const override { return field; }
  void copy(void* destination, const void* source) const override {
    // Assignment keeps the holder count of the shared buffer right; copying the bytes would
    // duplicate the pointer uncounted.
    if (destination != nullptr && source != nullptr) {
      *static_cast<TString*>(destination) = *static_cast<const TString*>(source);
    }
  }
  int typeId() const override { return 2; }
};

class TRefTypeID : public TTypeID {
 public:
  explicit TRefTypeID(int id) : m_id(id) {}
  void* get(void* field) const override {
    return field != nullptr ? static_cast<TRef*>(field)->get() : nullptr;
  }
  void copy(void* destination, const void* source) const override {
    if (destination != nullptr && source != nullptr) {
      static_cast<TRef*>(destination)->assign(static_cast<const TRef*>(source)->get());
    }
  }
  int typeId() const override { return m_id; }

 private:
  int m_id;
};

constexpr int kTypeCount = 13;
TTypeID* g_types[kTypeCount] = {};

TTypeID* makeType(int id) {
  switch (id) {
    case 1: return new TPlainTypeID(1, 1);
    case 2: return new TStringTypeID();
    case 5:
    case 7: return new TPlainTypeID(id, 4 * sizeof(int32_t));
    case 6: return new TPlainTypeID(6, 2 * sizeof(int32_t));
    case 0:
    case 3:
    case 4: return new TPlainTypeID(id, sizeof(int32_t));
    // Ids 8 to 12 arrive here, as the loop in initTypeIDs is the only caller.
    default: return new TRefTypeID(id);
  }
}

}  // namespace

int initTypeIDs() {
  TCppSysHeapScope scope(true);
  for (int id = 0; id < kTypeCount; ++id) {
    // Existing objects stay, so a repeated call makes only those that are missing, including any
    // that failed before.
    if (g_types[id] == nullptr) g_types[id] = makeType(id);
  }
  return 1;
}

TTypeID* getTypeID(int id) {
  if (id < 0 || id >= kTypeCount) return nullptr;
  return g_types[id];
}

int finalizeTypeIDs() {
  TCppSysHeapScope scope(true);
  // Taken by reference so that the null reaches the table; a later initTypeIDs then builds the
  // objects again.
  for (TTypeID*& type : g_types) {
    delete type;
    type = nullptr;
  }
  return 1;
}
