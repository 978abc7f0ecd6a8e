// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry function: start-up, intro, the main menu and the quit sequence.
#pragma once

#include "platform/core/core_window.h"

// Returns 0 in every case, failures included. Tests call it with the test back end installed.
int OmbrixMain(HINSTANCE instance);

// The main window's procedure: logs the window's messages and turns its destruction and a typed
// Escape into the quit request that ends a game.
LRESULT MainWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
