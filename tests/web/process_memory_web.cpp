// SPDX-License-Identifier: GPL-2.0-or-later
// The soak's memory samples in WebAssembly: the memory the module has grown to, and the heap in use.
#include <emscripten/heap.h>
#include <malloc.h>

#include "soak/process_memory.h"

namespace soak {

MemorySample SampleMemory() {
  const struct mallinfo info = mallinfo();
  return {emscripten_get_heap_size(), static_cast<uint64_t>(info.uordblks)};
}

const char* HeapSource() { return "mallinfo"; }

bool UnderAddressSanitizer() { return false; }

}  // namespace soak
