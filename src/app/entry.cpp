// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry function: start-up in its fixed order, the intro, the menu, and the quit
// sequence that takes everything down again. Also the main window's procedure.
#include "app/entry.h"

#include <new>

#include "app/globals.h"
#include "app/menu.h"
#include "app/mouse.h"
#include "common/error_box.h"
#include "common/log.h"
#include "common/player_settings.h"
#include "common/wait.h"
#include "game/game_logic.h"
#include "graphics/draw.h"
#include "platform/display/display_window.h"
#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"
#include "platform/loop/loop_pause.h"
#include "platform/core/core_window.h"
#include "resources/archive.h"
#include "resources/settings.h"
#include "resources/settings_edit.h"
#include "sound/sound_system.h"

namespace {

constexpr char kWindowsErrorText[] =
    "Windows error - please try to run program again.\nIf this error continues to occur you must reboot "
    "Windows.\n If that doesn't help try and reinstall Windows.";
constexpr char kGameFileErrorText[] =
    "Could not find game file. Game installation is corrupted.\nPlease reinstall game.";
constexpr char kInitialGraphicErrorText[] = "Could not show initial graphic. Aborting..";
constexpr uint32_t kStartPauseMs = 500;
constexpr uint32_t kCreditsAtQuitMs = 8000;

// A start-up step failed: show why and end the program (no shutdown steps), with a status that
// tells a script or a launcher it failed.
int Abort(const char* errorText, const char* logLine) {
  // A null errorText leaves ErrorText as it stood, so a message set before the call is not
  // overwritten. A null logLine adds nothing to the log.
  if (errorText) ErrorText = errorText;
  if (logLine) LogPrintf("%s", logLine);
  ShowErrorBox();
  return kStartUpFailed;
}

// Registers the window class, then opens the window into MainWindow. Either failure goes through
// Abort here, so the caller just returns kStartUpFailed; a second Abort there would show the error
// box twice.
bool CreateMainWindow(HINSTANCE instance) {
  WNDCLASSA windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "VEXLINWIN";
  if (!RegisterClassA(windowClass)) {
    Abort(kWindowsErrorText, "Could not register Vexlin window class - aborting!");
    return false;
  }
  // Created before the settings are read: always the default size.
  MainWindow = CreateWindowExA(0, "VEXLINWIN", "Ombrix - BETA", WS_POPUP, 0, 0, GlobalSettings.xres,
                               GlobalSettings.yres, nullptr, instance);
  if (MainWindow == nullptr) {
    Abort(kWindowsErrorText, "Could not create main window for application - aborting!");
    return false;
  }
  return true;
}

// Needs the settings already read, since the blitter choice goes to the CDraw constructor. Like
// CreateMainWindow, it reports its own failures and returns false.
bool CreateGraphics() {
  DrawObject = new (std::nothrow) CDraw(GlobalSettings.blitter);
  // The nothrow new gives null when memory runs out, and a constructor cannot return a status, so
  // HasDevice is asked separately.
  if (DrawObject == nullptr || !DrawObject->HasDevice()) {
    Abort(nullptr, "Error - could not create drawobject");
    return false;
  }
  if (!DrawObject->InitDisplay()) {
    Abort(nullptr, nullptr);
    return false;
  }
  DrawObject->CheckPrimarySurfaceData();
  // The chain stops at the first image that fails to load, and a single missing one ends start-up.
  if (!DrawObject->LoadFontImage("font.pcx") || !DrawObject->LoadBlockImage("blocks.pcx") ||
      !DrawObject->LoadWeaponImage("weapons.pcx") || !DrawObject->LoadCursorImage("curser01.pcx")) {
    Abort(kGameFileErrorText, nullptr);
    return false;
  }
  return true;
}

// A missing mouse does not end start-up: MouseEnabled is cleared, and the wait loops here then
// skip PollMouse and rely on the keys.
void SetUpMouse(HINSTANCE instance) {
  if (DirectInputCreate(instance, DIRECTINPUT_VERSION_5, &DirectInputObject, nullptr) != DI_OK) {
    LogPrintf("Could not create main Direct input object...");
    MouseEnabled = false;
  }
  if (MouseEnabled) CreateMouse();
}

// Steps the video until it ends or the player presses a leave key or the left button. While it
// runs, losing focus pauses everything; afterwards just the sound.
void PlayIntro() {
  SetFocusPause(FocusPause::Everything);
  // The 0 asks for no looping, so StepVideoOnScreen can report the end and break the loop. If the
  // video cannot be opened, the intro is skipped and start-up goes on.
  if (DrawObject->CreateAviSurface("data\\data016.avi", 0)) {
    for (;;) {
      if (!DrawObject->StepVideoOnScreen()) break;
      if (LeaveKeyDown() || MouseLeftDown) break;
      if (MouseEnabled) PollMouse();
    }
  }
  DrawObject->ReleaseAviSurface();
  SetFocusPause(FocusPause::SoundOnly);
}

void ShowCreditsAtQuit() {
  if (!DrawObject->ShowPcx("credits.pcx", 0, 0)) return;
  IgnoreHeldKeys();  // the press that chose quit does not end the credits
  const uint32_t start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from start 4294967000 to a
  // count of 704 gives 1000 ms.
  while (GetTickCount() - start < kCreditsAtQuitMs) {
    if (MouseEnabled) PollMouse();
    if (LeaveKeyDown() || MouseLeftDown) break;
  }
}

// A window the player resized opens at that size next time.
void KeepPlayersWindowSize() {
  int width = 0, height = 0;
  if (!DisplayPlayersWindowSize(&width, &height)) return;
  SaveSetting("windowwidth", width);
  SaveSetting("windowheight", height);
}

// The order matters: the credits still need DrawObject and the mouse polling, so both go after
// them, and the log goes last because the steps before it write to it.
void ShutDown() {
  LogPrintf("quit selected..");
  ShowCreditsAtQuit();
  ReleaseMouse();
  KeepPlayersWindowSize();
  SoundShutDown();
  LogPrintf("Recieved quit message - deleting objects..");
  delete DrawObject;
  DrawObject = nullptr;
  LogPrintf("Drawobject deleted...");
  delete GameLogic;
  GameLogic = nullptr;
  LogPrintf("Game logic object deleted..");
  LogPrintf("Log object will be deleted now");
  LogPrintf("****** END OF LOG ********");
  delete Log;
  Log = nullptr;
  ShowCursor(true);
}

}  // namespace

LRESULT MainWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      LogPrintf("WIN-MESSAGE - Window create!");
      return 0;
    case WM_PAINT:
      LogPrintf("WIN-MESSAGE - Repaint !");
      // Nothing is drawn here, but the BeginPaint and EndPaint pair marks the window as painted;
      // without it Windows keeps sending WM_PAINT.
      BeginPaint(window);
      EndPaint(window);
      return 0;
    case WM_DESTROY:
      LogPrintf("WIN-MESSAGE - Destroy window !");
      PostQuitMessage(0);
      return 0;
    case WM_CHAR:
      LogPrintf("WIN-MESSAGE - Key pressed !");
      // Tests the key's state, not the character in wParam, so any character arriving while Escape
      // is down posts the quit message.
      if (KeyDown(VK_ESCAPE)) PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The log is opened first so that later steps can write to it, and the settings are read before
// the window size, blitter and fullscreen choices that use them. ShutDown is reached just through
// the menu loop's return; a failed step returns kStartUpFailed without it.
int OmbrixMain(HINSTANCE instance) {
  MainInstance = instance;
  Delay(kStartPauseMs);
  Log = new (std::nothrow) CLog("data\\vexlin.log");
  if (!CreateMainWindow(instance)) return kStartUpFailed;
  if (!ParseGlobalSettings("vexlin.cfg")) return Abort(nullptr, "Error Parsing Global settings!");
  JfOpenArchive("data\\vexlin.jf");
  DisplayChooseWindowSize(PlayerSettings.windowWidth, PlayerSettings.windowHeight);
  if (!CreateGraphics()) return kStartUpFailed;
  // The call is a toggle, so the current state is checked first; a display already fullscreen
  // would otherwise drop back to a window.
  if (PlayerSettings.fullscreen != 0 && DisplayFullscreenState() == 0) DisplayToggleFullscreen();
  ShowCursor(false);
  SetUpMouse(instance);
  SoundStartUp();
  PlayIntro();
  SoundStartMenuMusic();
  SoundAllocateEffects();
  if (!DrawObject->ShowPcx("title.pcx", 0, 0) || !DrawObject->ShowInitialMeny()) {
    return Abort(kInitialGraphicErrorText, nullptr);
  }
  DrawMenu();
  RunMenuLoop();
  ShutDown();
  return 0;
}
