#pragma once
// An int boxed as an object, for the object containers (property values).
#include "base/TObject.h"

class TObjTCoord : public TObject {
 public:
  explicit TObjTCoord(int value) : m_value(value) {}
  operator int() const { return m_value; }

 private:
  int m_value;
};
