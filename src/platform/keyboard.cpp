// The asynchronous key-state query over the pump's key state.
#include "platform/keyboard.h"

#include "platform/pump.h"
#include "platform/test_mode.h"
#include "platform/test_mode_internal.h"

int16_t GetAsyncKeyState(int virtualKey) {
  pump::Run();
  if (testmode::Active()) testmode::internal::TakeTick();
  return pump::KeyHeld(virtualKey) ? static_cast<int16_t>(kKeyHeldBit) : 0;
}
