// The fatal error box and the busy-wait delay that the whole game uses.
#include "app/shared.h"

#include "app/globals.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/window.h"

void ShowErrorBox() {
  if (MainWindow != nullptr) ShowWindow(MainWindow, SW_HIDE);
  MessageBoxA(nullptr, ErrorText, nullptr, MB_OK | MB_ICONSTOP);
}

void Delay(uint32_t milliseconds) {
  const uint32_t start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
  }
}

bool LeaveKeyDown() { return KeyDown(VK_ESCAPE) || KeyDown(VK_SPACE) || KeyDown(VK_RETURN); }
