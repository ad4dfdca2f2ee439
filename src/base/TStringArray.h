#pragma once
// A growable array of strings (argument lists, wrapped text lines).
#include <cstdint>

#include "base/TObject.h"
#include "base/TString.h"

class TStringArray : public TObject {
 public:
  explicit TStringArray(int capacity = 5);
  ~TStringArray() override;

  // Inserts at 0..count (the tail moves up; the capacity doubles when
  // full); -1 for an index outside that range.
  int insertAt(int index, const TString& value);
  // Inserts at the end; answers the index.
  int append(const TString& value);
  // Drops every string; back to 5 empty slots.
  void clear();

  // The string at index; the empty string outside 0..count-1.
  TString elementAt(int index) const;
  int size() const { return static_cast<int>(m_count); }
  int capacity() const { return static_cast<int>(m_capacity); }

 protected:
  bool grow();

 private:
  uint32_t m_capacity = 0;
  uint32_t m_count = 0;
  TString* m_items = nullptr;
};
