/*
 * Neutral defaults for the root interface: addRef and release count and free nothing, and equals
 * is false even for the object itself.
 */
#include "base/IObject.h"

#include "base/TString.h"

int IObject::addRef() { return 0; }
int IObject::release() { return 0; }
bool IObject::equals(const IObject* other) const {
  (void)other;
  return false;
}
TString IObject::toString() const { return TString(); }
const TClass* IObject::getClass() const { return nullptr; }
bool IObject::isSystemObject() const { return false; }
