#pragma once
// A growable array of raw pointers. It holds no references; the capacity
// doubles when an insertion finds it full.
#include <cstdint>

#include "base/TObject.h"

class TPtrArray : public TObject {
 public:
  explicit TPtrArray(int capacity = 5);
  ~TPtrArray() override;

  // Inserts at index 0..count (the tail moves up); -1 outside that range
  // or when the array cannot grow.
  int insertAt(int index, void* pointer);
  // False outside 0..count-1; otherwise the tail moves down.
  bool removeAt(int index);
  // The first index at or after from holding the pointer; -1 when none.
  int indexOf(const void* pointer, int from = 0) const;
  // Back to 5 empty slots.
  void clear();

  void* elementAt(int index) const;
  // Stores into an existing slot; false outside 0..count-1.
  bool setAt(int index, void* pointer);
  int size() const { return static_cast<int>(m_count); }
  int capacity() const { return static_cast<int>(m_capacity); }

 protected:
  bool grow();

 private:
  uint32_t m_capacity = 0;
  uint32_t m_count = 0;
  void** m_storage = nullptr;
};
