#pragma once
// The framework's thin layer over the operating system (here: the host layer).
// Plain functions with integer or pointer results.
#include <cstdint>

// Memory: zero-filled blocks; a request of less than one byte yields null.
void* ZIMPL_memCallocApp(int n);
void* ZIMPL_memCallocSys(int n);
void ZIMPL_memFreeApp(void* p);
void ZIMPL_memFreeSys(void* p);
// The system-heap flag: records that framework-wide objects are being made.
uint8_t ZIMPL_memGetCppSysHeap();
void ZIMPL_memSetCppSysHeap(uint8_t on);
