// The asynchronous key-state query over the pump's key state.
#include "platform/input/input_keys.h"

#include "platform/system/system_pump.h"
#include "platform/system/system_rest.h"
#include "platform/system/system_test_mode.h"
#include "platform/system/system_test_mode_internal.h"

int16_t GetAsyncKeyState(int virtualKey) {
  rest::AskKeyState(virtualKey);
  if (testmode::Active()) testmode::internal::TakeTick();
  return pump::KeyHeld(virtualKey) ? static_cast<int16_t>(kKeyHeldBit) : 0;
}
