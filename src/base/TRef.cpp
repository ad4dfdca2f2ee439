/*
 * Pairs each stored pointer with one reference, added when the pointer is stored and given back
 * when it is replaced or released.
 */
#include "base/TRef.h"

TRef::TRef(TObject* object) : m_object(object) {
  if (m_object != nullptr) m_object->addRef();
}

TRef::TRef(const TRef& other) : m_object(other.m_object) {
  if (m_object != nullptr) m_object->addRef();
}

TObject* TRef::assign(TObject* object) {
  if (object == m_object) return m_object;
  if (object != nullptr) object->addRef();
  TObject* old = m_object;
  m_object = object;
  if (old != nullptr) old->release();
  return m_object;
}

void TRef::release() {
  TObject* old = m_object;
  // Cleared first, so that a destructor run by the release finds this holder empty.
  m_object = nullptr;
  if (old != nullptr) old->release();
}
