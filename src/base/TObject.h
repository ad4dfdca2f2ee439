#pragma once
// Root of every framework and application class: a reference-counted object.
//
// One header word follows the virtual table: bits 0-22 hold the reference
// count (modulo 2^23), bit 23 the system-object flag set on every object.
// A new object has count 0; the first holder's addRef makes it 1 and the
// release that brings it back to 0 deletes it. Counts are not atomic: objects
// belong to the UI thread.
//
// Objects live in zero-filled memory (constructors may rely on zeroed
// fields); a failed allocation yields null rather than throwing, so callers
// check the result of new.
#include <cstddef>
#include <cstdint>
#include <new>

#include "base/IObject.h"
#include "base/TString.h"

class TObject : public IObject {
 public:
  TObject();
  ~TObject() override;
  // Objects are shared through references, never copied.
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  int addRef() override;
  int release() override;
  // Pointer identity.
  bool equals(const IObject* other) const override;
  // "<class name>@0x<address in upper-case hexadecimal, full pointer width>".
  TString toString() const override;
  const TClass* getClass() const override;
  // Whether the object counts as one of the class a record names; each class
  // states its own answer (base/TClassDecl.h). Plain objects answer false.
  virtual bool isKindOf(const TClass* classRecord);
  bool isSystemObject() const override;
  virtual void noop();
  virtual int brokerFunction(TString name, void* arg1, void* arg2, void* arg3);

  // The current reference count (bits 0-22 of the header).
  int refCount() const { return static_cast<int>(m_header & kCountMask); }

  static void* operator new(std::size_t size) noexcept;
  static void* operator new[](std::size_t size) noexcept;
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
  static void* operator new(std::size_t size, void* place) noexcept { (void)size; return place; }
  static void operator delete(void* p) noexcept;
  static void operator delete[](void* p) noexcept;
  static void operator delete(void* p, void* place) noexcept { (void)p; (void)place; }

  static constexpr uint32_t kCountMask = 0x7FFFFFu;
  static constexpr uint32_t kSystemFlag = 0x800000u;

 private:
  uint32_t m_header = 0;
};
