// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry function: start-up, intro, the main menu and the quit sequence.
#pragma once

#include "platform/core/core_window.h"

// The program's exit status after a start-up failure (the error box has been shown).
constexpr int kStartUpFailed = 1;

// Returns 0 after the menu's quit, kStartUpFailed when start-up failed. Tests call it with the test
// back end installed.
int OmbrixMain(HINSTANCE instance);

// The main window's procedure: logs the window's messages and turns its destruction and a typed
// Escape into the quit request that ends a game.
LRESULT MainWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
