#pragma once
// Zero-filled allocation of plain records (hash-table entries and the like)
// through the platform's memory functions, as every object of the program.
#include <cstddef>
#include <new>
#include <utility>

#include "platform/ZimPlatform.h"

// A new T in zero-filled memory, or null when the memory is not there.
template <class T, class... Args>
T* zimNew(Args&&... args) {
  static_assert(sizeof(T) <= 0x7FFFFFFF);
  void* memory = ZIMPL_memCallocApp(static_cast<int>(sizeof(T)));
  if (memory == nullptr) return nullptr;
  return new (memory) T(std::forward<Args>(args)...);
}

template <class T>
void zimDelete(T* object) {
  if (object == nullptr) return;
  object->~T();
  ZIMPL_memFreeApp(object);
}

// Zero-filled storage for count elements of size bytes; null on overflow or
// when the memory is not there.
inline void* zimCallocArray(std::size_t count, std::size_t size) {
  if (size != 0 && count > static_cast<std::size_t>(0x7FFFFFFF) / size) return nullptr;
  return ZIMPL_memCallocApp(static_cast<int>(count * size));
}
