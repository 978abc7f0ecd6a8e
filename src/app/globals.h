// The application shell's program-wide state: settings, the fatal-error text, the log object,
// the mouse flags and the menu's selection and cursor.
#pragma once
#include <cstdint>

#include "platform/window.h"

class CLog;
class CDraw;
class CGameLogic;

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

// The graphics object and the current game, owned by the entry function and the menu.
extern CDraw* DrawObject;
extern CGameLogic* GameLogic;

// The main window, once start-up created it.
extern HWND MainWindow;
extern HINSTANCE MainInstance;

// Mouse (menu only).
extern bool MouseEnabled;
extern bool MouseLeftDown;
extern bool MouseWheelMoved;

// Menu state kept for the whole run.
extern int32_t MenuSelection;
extern int32_t CursorX;
extern int32_t CursorY;

// Puts every global of the shell back to its load-time value (tests run the program many times).
void ResetAppGlobals();
