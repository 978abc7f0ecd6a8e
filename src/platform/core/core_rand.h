// SPDX-License-Identifier: GPL-2.0-or-later
// The program's one pseudo-random generator: the sequence of the original platform's C runtime.
#pragma once

constexpr int RAND_MAX_VALUE = 32767;

// Values 0 to 32767. The state starts at 1 and is never seeded by the game, so every run deals
// the same opening pieces: state = state * 214013 + 2531011 (mod 2^32), value = bits 16..30.
int Rand();
// Puts the generator back to its start state (test mode does this when it is installed).
void ResetRand();
