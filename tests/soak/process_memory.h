// SPDX-License-Identifier: GPL-2.0-or-later
// The process's memory as the soak samples it: the resident set and the heap in use.
#pragma once
#include <cstdint>

namespace soak {

struct MemorySample {
  uint64_t residentBytes = 0;  // /proc/self/statm's resident pages
  uint64_t heapBytes = 0;      // bytes handed out by the allocator and not yet freed
};

MemorySample SampleMemory();

// The name of the heap figure's source, for the summary.
const char* HeapSource();

// True when the heap figure comes from AddressSanitizer's allocator (whose quarantine of freed blocks
// also counts in the resident set).
bool UnderAddressSanitizer();

}  // namespace soak
