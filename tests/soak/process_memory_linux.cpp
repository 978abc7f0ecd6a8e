// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the resident set from /proc and the heap in use from AddressSanitizer's allocator or glibc.
#include "soak/process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define OMBRIX_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OMBRIX_SOAK_ASAN 1
#endif
#endif

#ifdef OMBRIX_SOAK_ASAN
// From the sanitizers' allocator interface (gcc does not install that header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {

namespace {

uint64_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long long size = 0, resident = 0;
  const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
  std::fclose(statm);
  if (read != 2) return 0;
  return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

uint64_t HeapBytes() {
#ifdef OMBRIX_SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  // Small blocks in the arenas plus the blocks glibc maps on their own.
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace

MemorySample SampleMemory() { return {ResidentBytes(), HeapBytes()}; }

const char* HeapSource() {
#ifdef OMBRIX_SOAK_ASAN
  return "__sanitizer_get_current_allocated_bytes";
#else
  return "mallinfo2";
#endif
}

bool UnderAddressSanitizer() {
#ifdef OMBRIX_SOAK_ASAN
  return true;
#else
  return false;
#endif
}

}  // namespace soak
