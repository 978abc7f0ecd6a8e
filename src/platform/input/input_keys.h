// SPDX-License-Identifier: GPL-2.0-or-later
// The asynchronous key-state query over the key state (the codes are in core_keys.h).
#pragma once
#include <cstdint>

#include "platform/core/core_keys.h"

// The key's state at this moment: bit 0x8000 is set while the key is held. Runs the pump first.
// Unknown codes read as not held. Two corrections for machines faster than the game's own: a press
// released before this read came still reads as held once, and a key that was down at the last
// IgnoreHeldKeys reads as not held until it has been released.
int16_t GetAsyncKeyState(int virtualKey);

// KeyDown by what the key questions so far brought, asking no question of its own: no pump and no
// step of the clock, so a loop can look at one more key and keep its pace (the menu's F2).
bool KeyDownSinceLastQuestion(int virtualKey);
// How many times the key has gone down so far (the pump is not run: read it after GetAsyncKeyState).
// A key released and pressed again while nobody read it shows as a new count, where its state alone
// would read as held all along.
uint32_t KeyPressCount(int virtualKey);

// Every key and mouse button that is down now reads as up until it has been released. Called where a
// new screen or wait begins, so the press that led to it does not act on it as well.
void IgnoreHeldKeys();

// True when the key's high bit is set: the test the whole game uses.
inline bool KeyDown(int virtualKey) { return (static_cast<uint16_t>(GetAsyncKeyState(virtualKey)) & kKeyHeldBit) != 0; }
