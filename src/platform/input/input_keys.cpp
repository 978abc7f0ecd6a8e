// SPDX-License-Identifier: GPL-2.0-or-later
// The asynchronous key-state query over the key state, and the start of a new screen.
#include "platform/input/input_keys.h"

#include "platform/core/core_host.h"
#include "platform/core/core_loop_hooks.h"
#include "platform/input/input_key_state.h"
#include "platform/input/input_mouse_internal.h"

int16_t GetAsyncKeyState(int virtualKey) {
  const loophooks::Hooks& loop = loophooks::Loop();
  loop.beforeKeyQuestion(virtualKey);
  host::Installed().keyQuestion();
  if (loop.hidesKey(virtualKey)) return 0;
  return keystate::ReadKey(virtualKey) ? static_cast<int16_t>(kKeyHeldBit) : 0;
}

bool KeyDownSinceLastQuestion(int virtualKey) {
  if (loophooks::Loop().hidesKey(virtualKey)) return false;
  return keystate::ReadKey(virtualKey);
}

uint32_t KeyPressCount(int virtualKey) { return keystate::PressCount(virtualKey); }

void IgnoreHeldKeys() {
  loophooks::Loop().runPump();  // what is down by now counts as down now
  keystate::IgnoreHeldKeys();
  mouse::internal::IgnoreHeldButtons();
}
