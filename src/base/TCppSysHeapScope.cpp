/*
 * Raises the flag only when it is clear, so a nested scope leaves clearing it to the outer one.
 */
#include "base/TCppSysHeapScope.h"

#include "platform/ZimPlatform.h"

TCppSysHeapScope::TCppSysHeapScope(bool request) {
  if (request && ZIMPL_memGetCppSysHeap() == 0) {
    ZIMPL_memSetCppSysHeap(1);
    m_set = 1;
  }
}

TCppSysHeapScope::~TCppSysHeapScope() {
  if (m_set != 0) ZIMPL_memSetCppSysHeap(0);
}
