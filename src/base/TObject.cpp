/*
 * Implements the shared lifetime of objects: addRef and release step a count in the low bits of
 * the header, and the release that reaches 0 deletes the object. Memory comes zero-filled from the
 * platform's application heap and goes back there through the matching delete operators.
 */
#include "base/TObject.h"

#include <cinttypes>
#include <climits>
#include <cstdio>

#include "base/TClass.h"
#include "platform/ZimPlatform.h"

TObject::TObject() { m_header |= kSystemFlag; }

TObject::~TObject() = default;

int TObject::addRef() {
  // Only the masked bits are replaced, so a carry out of the count cannot disturb the system flag:
  // 0x7FFFFF + 1 wraps to 0.
  m_header = (m_header & ~kCountMask) | ((m_header + 1) & kCountMask);
  return refCount();
}

int TObject::release() {
  m_header = (m_header & ~kCountMask) | ((m_header - 1) & kCountMask);
  int count = refCount();
  if (count == 0) {
    delete this;
    // The object no longer exists here, so no member may be touched after the delete.
    return 0;
  }
  return count;
}

bool TObject::equals(const IObject* other) const { return other == this; }

TString TObject::toString() const {
  const TClass* record = getClass();
  TString text(record != nullptr ? record->className : nullptr);
  // Room for the prefix, the digits and the terminator: with 8-byte pointers 3 + 16 + 1 = 20 of 24
  // bytes.
  char address[2 * sizeof(void*) + 8];
  std::snprintf(address, sizeof address, "@0x%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                reinterpret_cast<uintptr_t>(this));
  text += address;
  return text;
}

const TClass* TObject::getClass() const { return nullptr; }

bool TObject::isKindOf(const TClass* classRecord) {
  (void)classRecord;
  return false;
}

bool TObject::isSystemObject() const { return (m_header & kSystemFlag) != 0; }

void TObject::noop() {}

int TObject::brokerFunction(TString name, void* arg1, void* arg2, void* arg3) {
  (void)arg1;
  (void)arg2;
  (void)arg3;
  (void)name.compareIgnoreCase("getThis");
  return 0;
}

static void* callocObject(std::size_t size) {
  // The platform call takes an int, so a larger size would be altered by the cast.
  if (size > static_cast<std::size_t>(INT_MAX)) return nullptr;
  return ZIMPL_memCallocApp(static_cast<int>(size));
}

void* TObject::operator new(std::size_t size) noexcept { return callocObject(size); }
void* TObject::operator new[](std::size_t size) noexcept { return callocObject(size); }
void TObject::operator delete(void* p) noexcept { ZIMPL_memFreeApp(p); }
void TObject::operator delete[](void* p) noexcept { ZIMPL_memFreeApp(p); }
