// The asynchronous key-state query over the pump's key state.
#include "platform/keyboard.h"

#include "platform/pump.h"

int16_t GetAsyncKeyState(int virtualKey) {
  pump::Run();
  return pump::KeyHeld(virtualKey) ? static_cast<int16_t>(kKeyHeldBit) : 0;
}
