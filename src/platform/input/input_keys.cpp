// The asynchronous key-state query over the pump's key state.
#include "platform/input/input_keys.h"

#include "platform/system/system_pause_internal.h"
#include "platform/system/system_pump.h"
#include "platform/system/system_test_mode.h"
#include "platform/system/system_test_mode_internal.h"

int16_t GetAsyncKeyState(int virtualKey) {
  pausing::Pump();
  if (testmode::Active()) testmode::internal::TakeTick();
  if (pausing::HidesKey(virtualKey)) return 0;
  return pump::KeyHeld(virtualKey) ? static_cast<int16_t>(kKeyHeldBit) : 0;
}
