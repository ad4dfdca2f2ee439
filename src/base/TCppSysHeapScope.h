#pragma once
// Scope guard of the system-heap flag: framework-wide objects are made and
// destroyed inside one. It sets the flag when asked to while the flag is
// clear, and clears it on leaving only if it set it.
#include <cstdint>

class TCppSysHeapScope {
 public:
  explicit TCppSysHeapScope(bool request);
  ~TCppSysHeapScope();
  TCppSysHeapScope(const TCppSysHeapScope&) = delete;
  TCppSysHeapScope& operator=(const TCppSysHeapScope&) = delete;

 private:
  uint8_t m_set = 0;
};
