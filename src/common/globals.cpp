// SPDX-License-Identifier: GPL-2.0-or-later
// The program-wide state every room reads, and its reset to load-time values.
#include "common/globals.h"

#include "common/player_settings.h"

namespace {
// The error box's text at load: empty, with room for 255 characters.
char initialErrorText[256] = "";
}  // namespace

GlobalSettingsData GlobalSettings;
const char* ErrorText = initialErrorText;
CLog* Log = nullptr;
HWND MainWindow = nullptr;

void ResetCommonGlobals() {
  GlobalSettings = GlobalSettingsData{};
  PlayerSettings = PlayerSettingsData{};
  initialErrorText[0] = '\0';
  ErrorText = initialErrorText;
  Log = nullptr;
  MainWindow = nullptr;
}
