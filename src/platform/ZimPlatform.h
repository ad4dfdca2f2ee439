#pragma once
// The framework's thin layer over the operating system (here: the host layer).
// Plain functions with integer or pointer results.
#include <cstdint>

#include "host/Host.h"

// Memory: zero-filled blocks; a request of less than one byte yields null.
void* ZIMPL_memCallocApp(int n);
void* ZIMPL_memCallocSys(int n);
void ZIMPL_memFreeApp(void* p);
void ZIMPL_memFreeSys(void* p);
// The system-heap flag: records that framework-wide objects are being made.
uint8_t ZIMPL_memGetCppSysHeap();
void ZIMPL_memSetCppSysHeap(uint8_t on);

// Process and windows.
uint32_t ZIMPL_timeGetCurrentMsec();  // milliseconds since start
host::Window ZIMPL_procGetCurrentHandle();   // the stored main window, else the foreground window
void ZIMPL_procSetCurrentHandle(host::Window window);
int ZIMPL_procTerminate();            // destroys the main window; the loop then ends
void ZIMPL_setCurrentAppAddress(void* app);
void* ZIMPL_getCurrentAppAddress();
// Starts the calendar program (the setting "calendar"); the argument is not
// used. 1 on success, -1 with a log line when there is none or it fails.
int ZIMPL_procExecute(const char* argument);
// Opens an http or https URL (CP949) with the desktop's opener; 1 on success,
// -1 with a log line for any other text or when it cannot be started.
int ZIMPL_browse(const char* url);

// Logging: one line "[MIRSO LOG] text".
void ZIMPL_debugShowAssertMessage(const char* text);

// The skin resource file's name (512 bytes, "resources\yuxs30.res" at start).
const char* ZIMPL_getFrameworkResName();
void ZIMPL_setFrameworkResName(const char* name);

// Keypad state: the dialog's result text (CP949, at most 2047 bytes).
void ZIMPL_setKeypadExecuted(uint8_t executed);
uint8_t ZIMPL_isKeypadExecuted();
void ZIMPL_setKeypadStr(const char* text);
// Copies the text into dest: at most n - 1 bytes and a terminating zero.
void ZIMPL_getKeypadStr(char* dest, int n);
void ZIMPL_setKeypadHeight(int height);
int ZIMPL_getKeypadHeight();
void ZIMPL_getDevicePasswordStr(char* buffer, int size);
// Whether the CP949 text is the device password (the setting
// "device_password"; without one, no text is). The answer is all a caller
// learns: the password itself never leaves this layer.
bool ZIMPL_verifyDevicePassword(const char* text);

// Fixed answers of the device queries.
int ZIMPL_isSupportFullKeypad();
int ZIMPL_isSupportOemKeypad();
int ZIMPL_isSupportQwertyKeypad();
int ZIMPL_isKeyDevice();
int ZIMPL_isTouchDevice();
int ZIMPL_isSupportOemIMEEvent();
int ZIMPL_getKeypadOwner();
void ZIMPL_setKeypadOwner(int owner);
int ZIMPL_getCursorPosition();
void ZIMPL_setCursorPosition(int position);
int ZIMPL_getFolderStatus();

// Media: not supported; every entry answers 0.
int ZIMPL_initializeMedia();
int ZIMPL_finalizeMedia();
int ZIMPL_openMedia(const char* name);
int ZIMPL_closeMedia();
int ZIMPL_playMedia();
int ZIMPL_pauseMedia();
int ZIMPL_resumeMedia();
int ZIMPL_stopMedia();
int ZIMPL_seekMedia(int position);
int ZIMPL_isSeekableMedia();
int ZIMPL_getMediaVolume();
int ZIMPL_setMediaVolume(int volume);
int ZIMPL_isMuteMedia();
int ZIMPL_setMuteMedia(int mute);
int ZIMPL_handleMediaEvent(void* event);
void ZIMPL_paintMedia(void* graphics);

// Timers: a ring list of records that maps native timers to their owners.
// A handle is a one-word block owned by the caller; its address is the
// native timer id. Timers are armed on ZIMPL_procGetCurrentHandle().
using ZimTimerCallback = void (*)(uintptr_t id, void* owner);
struct ZimPlatformTimer {
  ZimPlatformTimer* next;
  ZimPlatformTimer* prev;
  uintptr_t id;
  ZimTimerCallback callback;
  void* owner;
  uint8_t running;
};
void ZIMPL_timerInit();
int ZIMPL_timerCreate(uintptr_t* handle, ZimTimerCallback callback);
// 0 when armed; -1 for an unknown handle, -13 when it is already running
// (its countdown goes on), -2 when the native timer could not be armed.
int ZIMPL_timerSet(uintptr_t* handle, int ms, void* owner);
int ZIMPL_timerKill(uintptr_t* handle);
int ZIMPL_timerDestroy(uintptr_t* handle);
ZimPlatformTimer* ZIMPL_timerFind(uintptr_t* handle);
int ZIMPL_timerCount();
void ZIMPL_timerProc(host::Window window, unsigned message, uintptr_t id, uint32_t time);

// The pending dirty rectangle of the current application's window stack
// {x, y, width, height}, supplied by the ui layer (which this layer may not
// include). False when there is no provider or nothing is pending.
using ZimDirtyRectProvider = bool (*)(int rect[4]);
void ZIMPL_setDirtyRectProvider(ZimDirtyRectProvider provider);
bool ZIMPL_getCurrentDirtyRect(int rect[4]);
