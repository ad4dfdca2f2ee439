/*
 * Manages one zero-filled block of pointers: insertions and removals shift the tail so that no
 * gaps arise, and growth copies into a larger block. A failed allocation in the constructor or in
 * clear leaves capacity 0, from which the next insertion tries again with 5 slots.
 */
#include "base/TPtrArray.h"

#include <cstring>

#include "base/ZimNew.h"

TPtrArray::TPtrArray(int capacity) {
  if (capacity < 0) capacity = 0;
  m_storage = static_cast<void**>(zimCallocArray(static_cast<std::size_t>(capacity), sizeof(void*)));
  if (m_storage != nullptr) m_capacity = static_cast<uint32_t>(capacity);
}

TPtrArray::~TPtrArray() { ZIMPL_memFreeApp(m_storage); }

bool TPtrArray::grow() {
  uint32_t capacity = m_capacity == 0 ? 5 : m_capacity * 2;
  // From nothing the capacity runs 5, 10, 20 and so on. The limit keeps the doubled value within
  // the int that capacity() returns: 0x3FFFFFFF doubles to 0x7FFFFFFE.
  if (m_capacity > 0x3FFFFFFF) return false;
  auto* storage = static_cast<void**>(zimCallocArray(capacity, sizeof(void*)));
  if (storage == nullptr) return false;
  if (m_count > 0) std::memcpy(storage, m_storage, m_count * sizeof(void*));
  ZIMPL_memFreeApp(m_storage);
  m_storage = storage;
  m_capacity = capacity;
  return true;
}

int TPtrArray::insertAt(int index, void* pointer) {
  if (index < 0 || index > size()) return -1;
  if (m_count == m_capacity && !grow()) return -1;
  // With 4 elements and index 1, the 3 pointers from slot 1 on move to slot 2; the ranges overlap,
  // hence memmove.
  std::memmove(m_storage + index + 1, m_storage + index, (m_count - index) * sizeof(void*));
  m_storage[index] = pointer;
  ++m_count;
  return index;
}

bool TPtrArray::removeAt(int index) {
  if (index < 0 || index >= size()) return false;
  std::memmove(m_storage + index, m_storage + index + 1, (m_count - index - 1) * sizeof(void*));
  --m_count;
  m_storage[m_count] = nullptr;
  return true;
}

int TPtrArray::indexOf(const void* pointer, int from) const {
  if (from < 0) from = 0;
  for (int i = from; i < size(); ++i) {
    if (m_storage[i] == pointer) return i;
  }
  return -1;
}

void TPtrArray::clear() {
  ZIMPL_memFreeApp(m_storage);
  m_count = 0;
  m_storage = static_cast<void**>(zimCallocArray(5, sizeof(void*)));
  m_capacity = m_storage != nullptr ? 5 : 0;
}

void* TPtrArray::elementAt(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return m_storage[index];
}

bool TPtrArray::setAt(int index, void* pointer) {
  if (index < 0 || index >= size()) return false;
  m_storage[index] = pointer;
  return true;
}
