/*
 * Takes app and system blocks from the one C heap, so either free function accepts either kind;
 * the flag alters no allocation here.
 */
#include "platform/ZimPlatform.h"

#include <cstdlib>

namespace {
uint8_t g_sysHeap = 0;
}

void* ZIMPL_memCallocApp(int n) { return n < 1 ? nullptr : std::calloc(static_cast<size_t>(n), 1); }
void* ZIMPL_memCallocSys(int n) { return ZIMPL_memCallocApp(n); }
void ZIMPL_memFreeApp(void* p) { std::free(p); }
void ZIMPL_memFreeSys(void* p) { std::free(p); }
uint8_t ZIMPL_memGetCppSysHeap() { return g_sysHeap; }
void ZIMPL_memSetCppSysHeap(uint8_t on) { g_sysHeap = on; }
