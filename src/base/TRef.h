#pragma once
// Holder of one reference to a TObject (or null).
#include "base/TObject.h"

class TRef {
 public:
  TRef() = default;
  // Takes a reference to the object (when non-null).
  explicit TRef(TObject* object);
  TRef(const TRef& other);
  ~TRef() { release(); }

  // Holding the given object already changes nothing; otherwise the new
  // object gets its reference before the old one is released. Answers the
  // stored pointer.
  TObject* assign(TObject* object);
  TRef& operator=(const TRef& other) {
    assign(other.m_object);
    return *this;
  }
  TRef& operator=(TObject* object) {
    assign(object);
    return *this;
  }

  // Releases the held object and forgets it.
  void release();
  // Forgets the pointer without releasing it.
  void initNull() { m_object = nullptr; }

  TObject* get() const { return m_object; }
  template <class T>
  T* as() const {
    return static_cast<T*>(m_object);
  }
  TObject* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  bool operator==(const TObject* object) const { return m_object == object; }

 private:
  TObject* m_object = nullptr;
};
