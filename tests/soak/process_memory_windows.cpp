// SPDX-License-Identifier: GPL-2.0-or-later
// The soak's memory samples on Windows: the working set from the process's counters, and the heap in
// use by walking the C runtime's heap.
#include <windows.h>
#include <malloc.h>
#include <psapi.h>

#include "soak/process_memory.h"

namespace soak {

namespace {

uint64_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
}

uint64_t HeapBytes() {
  uint64_t used = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += entry._size;
  }
  return used;
}

}  // namespace

MemorySample SampleMemory() { return {ResidentBytes(), HeapBytes()}; }

const char* HeapSource() { return "_heapwalk"; }

bool UnderAddressSanitizer() { return false; }

}  // namespace soak
