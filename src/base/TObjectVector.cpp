/*
 * Keeps an ordered list of counted object references on top of a raw pointer array that counts
 * nothing. An insertion adds the reference only after the array has accepted the pointer, and a
 * removal unlinks the slot before giving the reference back. Appending and removing by object go
 * through the virtual insertAt and removeAt, so a subclass that overrides those sees these calls
 * too. Without its array the vector behaves as empty.
 */
#include "base/TObjectVector.h"

#include "base/TPtrArray.h"

TObjectVector::TObjectVector() { m_array.assign(new TPtrArray(5)); }

TObjectVector::~TObjectVector() { removeAll(); }

TPtrArray* TObjectVector::array() const { return m_array.as<TPtrArray>(); }

int TObjectVector::insertAt(int index, TObject* object) {
  TPtrArray* a = array();
  if (a == nullptr || index < 0 || index > a->size()) return -1;
  if (a->insertAt(index, object) < 0) return -1;
  if (object != nullptr) object->addRef();
  return index;
}

int TObjectVector::add(TObject* object) { return insertAt(size(), object); }

bool TObjectVector::remove(TObject* object) {
  TPtrArray* a = array();
  // A null object matches the first slot that holds null, which is then removed without a release.
  int index = a != nullptr ? a->indexOf(object) : -1;
  if (index < 0) return false;
  return removeAt(index);
}

bool TObjectVector::removeAt(int index) {
  TPtrArray* a = array();
  if (a == nullptr || index < 0 || index >= a->size()) return false;
  // Unlinked before the release, so that a destructor it runs sees the
  // vector without the element.
  auto* object = static_cast<TObject*>(a->elementAt(index));
  a->removeAt(index);
  if (object != nullptr) object->release();
  return true;
}

void TObjectVector::removeAll() {
  TPtrArray* a = array();
  if (a == nullptr) return;
  // The size is read afresh on each pass, since a destructor run by release may itself change this
  // vector.
  while (a->size() > 0) {
    int last = a->size() - 1;
    auto* object = static_cast<TObject*>(a->elementAt(last));
    a->removeAt(last);
    if (object != nullptr) object->release();
  }
  a->clear();
}

TObject* TObjectVector::elementAt(int index) const {
  TPtrArray* a = array();
  return a != nullptr ? static_cast<TObject*>(a->elementAt(index)) : nullptr;
}

int TObjectVector::size() const {
  TPtrArray* a = array();
  return a != nullptr ? a->size() : 0;
}

int TObjectVector::indexOf(const TObject* object) const {
  TPtrArray* a = array();
  return a != nullptr ? a->indexOf(object) : -1;
}

bool TObjectVector::setElementAt(int index, TObject* object) {
  TPtrArray* a = array();
  if (a == nullptr || object == nullptr) return false;
  auto* old = static_cast<TObject*>(a->elementAt(index));
  if (old == nullptr) return false;
  if (old == object) return true;
  // Referenced before the old element is released, because that release can destroy the holder of
  // the only other reference to the new one.
  object->addRef();
  a->setAt(index, object);
  old->release();
  return true;
}

TObjectVector* TObjectVector::lazyCreate(TRef& slot) {
  if (!slot) slot.assign(new TObjectVector());
  return slot.as<TObjectVector>();
}
