// SPDX-License-Identifier: GPL-2.0-or-later
// The program-wide state every room reads: the settings, the fatal-error text, the log object and
// the main window.
#pragma once
#include <cstdint>

#include "platform/core/core_window.h"

class CLog;

// The eleven settings of "vexlin.cfg", named after its keys. Defaults before the file is read.
struct GlobalSettingsData {
  int32_t sfx = 0;
  int32_t music = 0;
  int32_t track = 0;
  int32_t level = 0;
  int32_t mode = 0;
  int32_t style = 0;
  int32_t noice = 0;
  int32_t blitter = 0;
  int32_t logging = 0;
  int32_t xres = 640;
  int32_t yres = 480;
};
extern GlobalSettingsData GlobalSettings;

// The fatal error box's text: a failing start-up step points it at one fixed message.
extern const char* ErrorText;

// The program-wide log object, or null (LogPrintf then does nothing).
extern CLog* Log;

// The main window, once start-up created it.
extern HWND MainWindow;

// Puts every global above back to its load-time value (tests run the program many times).
void ResetCommonGlobals();
