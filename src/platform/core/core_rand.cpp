// SPDX-License-Identifier: GPL-2.0-or-later
// The program's one pseudo-random generator (the original platform's C runtime sequence).
#include "platform/core/core_rand.h"

#include <cstdint>

namespace {
uint32_t state = 1;
}

int Rand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

void ResetRand() { state = 1; }
