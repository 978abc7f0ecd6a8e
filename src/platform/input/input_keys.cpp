// The asynchronous key-state query over the pump's key state, and the start of a new screen.
#include "platform/input/input_keys.h"

#include "platform/input/input_mouse_internal.h"
#include "platform/system/system_pause_internal.h"
#include "platform/system/system_pump.h"
#include "platform/system/system_rest.h"
#include "platform/system/system_test_mode.h"
#include "platform/system/system_test_mode_internal.h"

int16_t GetAsyncKeyState(int virtualKey) {
  rest::AskKeyState(virtualKey);
  pausing::Pump();
  if (testmode::Active()) testmode::internal::TakeTick();
  if (pausing::HidesKey(virtualKey)) return 0;
  return pump::ReadKey(virtualKey) ? static_cast<int16_t>(kKeyHeldBit) : 0;
}

void IgnoreHeldKeys() {
  pump::Run();  // what is down by now counts as down now
  pump::IgnoreHeldKeys();
  mouseinternal::IgnoreHeldButtons();
}
