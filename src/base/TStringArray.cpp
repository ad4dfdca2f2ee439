/*
 * Keeps strings in one heap block that doubles when full. insertAt is the only way in, append
 * being an insertion at the count, and a failed allocation shows as capacity 0 or as -1.
 */
#include "base/TStringArray.h"

#include <new>
#include <utility>

TStringArray::TStringArray(int capacity) {
  if (capacity < 0) capacity = 0;
  m_items = new (std::nothrow) TString[static_cast<std::size_t>(capacity)];
  if (m_items != nullptr) m_capacity = static_cast<uint32_t>(capacity);
}

TStringArray::~TStringArray() { delete[] m_items; }

bool TStringArray::grow() {
  // Keeps the doubled capacity within the int that capacity() returns: 0x3FFFFFFF * 2 is
  // 0x7FFFFFFE.
  if (m_capacity > 0x3FFFFFFF) return false;
  uint32_t capacity = m_capacity == 0 ? 5 : m_capacity * 2;
  auto* items = new (std::nothrow) TString[capacity];
  if (items == nullptr) return false;
  for (uint32_t i = 0; i < m_count; ++i) items[i] = m_items[i];
  delete[] m_items;
  m_items = items;
  m_capacity = capacity;
  return true;
}

int TStringArray::insertAt(int index, const TString& value) {
  if (index < 0 || index > size()) return -1;
  if (m_count == m_capacity && !grow()) return -1;
  // Moves from the end down, so no string is overwritten before it has moved on.
  for (int i = size(); i > index; --i) m_items[i] = std::move(m_items[i - 1]);
  m_items[index] = value;
  ++m_count;
  return index;
}

int TStringArray::append(const TString& value) { return insertAt(size(), value); }

void TStringArray::clear() {
  delete[] m_items;
  m_count = 0;
  m_items = new (std::nothrow) TString[5];
  m_capacity = m_items != nullptr ? 5 : 0;
}

TString TStringArray::elementAt(int index) const {
  if (index < 0 || index >= size()) return TString();
  return m_items[index];
}
