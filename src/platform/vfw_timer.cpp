// Multimedia timers on threads of their own, and the critical section.
#include "platform/vfw.h"

uint32_t timeSetEvent(uint32_t, uint32_t, TIMECALLBACK, uintptr_t, uint32_t) { return 0; }
uint32_t timeKillEvent(uint32_t) { return TIMERR_NOCANDO; }
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }
void DeleteCriticalSection(CRITICAL_SECTION*) {}
