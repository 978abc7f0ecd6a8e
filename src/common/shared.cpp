// The fatal error box and the delay that the whole game uses.
#include "common/shared.h"

#include "common/globals.h"
#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"
#include "platform/core/core_window.h"

void ShowErrorBox() {
  if (MainWindow != nullptr) ShowWindow(MainWindow, SW_HIDE);
  MessageBoxA(nullptr, ErrorText, nullptr, MB_OK | MB_ICONSTOP);
}

void Delay(uint32_t milliseconds) {
  const uint32_t start = GetTickCount();
  // The sleep lasts the whole length from this moment, so the tick count has moved on by at least
  // as much when it ends; the polling is the last word (and the whole wait in test mode).
  Sleep(milliseconds);
  while (GetTickCount() - start < milliseconds) {
  }
}

bool LeaveKeyDown() { return KeyDown(VK_ESCAPE) || KeyDown(VK_SPACE) || KeyDown(VK_RETURN); }
