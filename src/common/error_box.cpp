// SPDX-License-Identifier: GPL-2.0-or-later
// The fatal error box.
#include "common/error_box.h"

#include "common/globals.h"
#include "platform/core/core_window.h"

void ShowErrorBox() {
  if (MainWindow != nullptr) ShowWindow(MainWindow, SW_HIDE);
  MessageBoxA(nullptr, ErrorText, nullptr, MB_OK | MB_ICONSTOP);
}
