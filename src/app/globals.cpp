// The application shell's program-wide state and its reset to load-time values.
#include "app/globals.h"

namespace {
// The error box's text at load: empty, with room for 255 characters.
char initialErrorText[256] = "";
}  // namespace

GlobalSettingsData GlobalSettings;
const char* ErrorText = initialErrorText;
CLog* Log = nullptr;
CDraw* DrawObject = nullptr;
CGameLogic* GameLogic = nullptr;
HWND MainWindow = nullptr;
HINSTANCE MainInstance = nullptr;
bool MouseEnabled = true;
bool MouseLeftDown = false;
bool MouseWheelMoved = false;
int32_t MenuSelection = 0;
int32_t CursorX = 320;
int32_t CursorY = 240;

void ResetAppGlobals() {
  GlobalSettings = GlobalSettingsData{};
  initialErrorText[0] = '\0';
  ErrorText = initialErrorText;
  Log = nullptr;
  DrawObject = nullptr;
  GameLogic = nullptr;
  MainWindow = nullptr;
  MainInstance = nullptr;
  MouseEnabled = true;
  MouseLeftDown = false;
  MouseWheelMoved = false;
  MenuSelection = 0;
  CursorX = 320;
  CursorY = 240;
}
