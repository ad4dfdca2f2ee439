/*
 * Reads from a caller's block through a single position shared by read, seek and getCurrentData.
 * The block is not copied, so it must outlive this object. Seeking may leave the position before
 * the start or past the end, so each access checks the range itself.
 */
#include "base/TMemoryFile.h"

#include <cstring>

TMemoryFile::TMemoryFile(const void* block, int size)
    : m_block(static_cast<const uint8_t*>(block)), m_size(block && size > 0 ? size : 0) {}

TMemoryFile::~TMemoryFile() = default;

int TMemoryFile::open(int /*mode*/, int /*unused*/) { return m_block ? FILE_OK : -1; }

int TMemoryFile::close() { return FILE_OK; }

int TMemoryFile::write(const void* /*buffer*/, int /*n*/) { return FILE_NOT_OPEN; }

int TMemoryFile::read(void* buffer, int n) {
  if (!buffer || !m_block || n <= 0 || m_position < 0 || m_position >= m_size) return 0;
  // Compares with the bytes left instead of adding n to the position, which could overflow. Size
  // 10, position 8 and n = 5 copy 2 bytes.
  const int count = n < m_size - m_position ? n : m_size - m_position;
  std::memcpy(buffer, m_block + m_position, static_cast<size_t>(count));
  m_position += count;
  return count;
}

int TMemoryFile::seek(int offset, int origin) {
  // 64-bit sums so that a far offset saturates instead of overflowing.
  int64_t target = m_position;
  switch (origin) {
    case SEEK_FROM_START: target = offset; break;
    case SEEK_FROM_CURRENT: target = static_cast<int64_t>(m_position) + offset; break;
    case SEEK_FROM_END: target = static_cast<int64_t>(m_size) + offset; break;
    default: break;
  }
  if (target > INT32_MAX) target = INT32_MAX;
  if (target < INT32_MIN) target = INT32_MIN;
  m_position = static_cast<int>(target);
  return m_position;
}

int TMemoryFile::getFilePos() { return m_position; }

const uint8_t* TMemoryFile::getCurrentData() {
  // A position equal to the size is accepted and gives the end pointer, from which nothing may be
  // read.
  if (!m_block || m_position < 0 || m_position > m_size) return nullptr;
  return m_block + m_position;
}
