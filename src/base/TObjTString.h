#pragma once
// A string boxed as an object, for the object containers (property values).
#include "base/TObject.h"
#include "base/TString.h"

class TObjTString : public TObject {
 public:
  explicit TObjTString(const TString& value) : m_value(value) {}
  operator TString() const { return m_value; }
  const TString& getString() const { return m_value; }

 private:
  TString m_value;
};
