// SPDX-License-Identifier: GPL-2.0-or-later
// The options screen: one line per choice, changed by the keys or the mouse, each change in use at
// once where the running game can take it and written to the player's settings file.
#include "app/options.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/globals.h"
#include "app/menu.h"
#include "app/mouse.h"
#include "common/log.h"
#include "common/player_settings.h"
#include "common/wait.h"
#include "graphics/draw.h"
#include "graphics/options_screen.h"
#include "platform/core/core_window.h"
#include "platform/display/display_window.h"
#include "platform/input/input_key_names.h"
#include "platform/input/input_keys.h"
#include "resources/player_keywords.h"
#include "resources/settings_edit.h"
#include "sound/sound_system.h"

namespace {

using namespace optionslayout;

enum Line {
  kMusicLine,
  kMusicVolumeLine,
  kEffectsLine,
  kEffectsVolumeLine,
  kLevelLine,
  kFirstKeyLine,
  kRepeatLine = kFirstKeyLine + kGameActions,
  kFullScreenLine,
  kLineCount
};
static_assert(kLineCount == kLines, "one line of the picture for each choice");

constexpr int kMoveSound = 1;
constexpr int kSelectSound = 2;
constexpr int kSampleRate = 22050;
constexpr int32_t kVolumeStep = 4;
constexpr int32_t kLowestLevel = 1, kHighestLevel = 10;
constexpr int32_t kRepeatSteps[] = {0, 50, 100, 130, 150, 170, 200, 250, 300, 400, 500};
constexpr const char* kActionNames[kGameActions] = {"Key: quit the game", "Key: turn",      "Key: move left",
                                                     "Key: move right",    "Key: soft drop", "Key: hard drop",
                                                     "Key: fire the bomb"};
// A click left of this on a value lowers it, right of it raises it.
constexpr int kValueMiddleX = kValueX + 95;
constexpr const char* kNotSaved = "Not saved: vexlin.cfg cannot be written";

// The sound as the player chose it, which may wait for the next start; unset until the screen opens.
struct SoundChoice {
  bool known = false;
  int32_t music = 0;
  int32_t sfx = 0;
};
SoundChoice chosen;

struct Screen {
  int selected = kMusicLine;
  bool capturing = false;
  bool leaving = false;
  bool leftWasDown = false;
  std::string message;
};

std::string OnOff(int32_t choice, int32_t running) {
  std::string text = choice != 0 ? "On" : "Off";
  if ((choice != 0) != (running != 0)) text += " - from the next start";
  return text;
}

std::string Bars(int32_t volume) {
  const int32_t lit = volume / kVolumeStep;
  return std::string(lit, '|') + std::string(kFullScale / kVolumeStep - lit, '.') + " " + std::to_string(volume);
}

std::string RepeatText(int32_t delay) {
  return delay == 0 ? "0 - repeats at once" : std::to_string(delay) + " ms";
}

std::string KeyText(const Screen& screen, int line) {
  if (screen.capturing && screen.selected == line) return "press a key (Esc: keep)";
  const std::string name = GameKeyName(PlayerSettings.keys[line - kFirstKeyLine]);
  std::string shown = name;
  std::replace(shown.begin(), shown.end(), '_', ' ');
  return shown;
}

void Draw(const Screen& screen) {
  OptionText lines[kLines];
  lines[kMusicLine] = {"Music", OnOff(chosen.music, GlobalSettings.music)};
  lines[kMusicVolumeLine] = {"Music volume", Bars(PlayerSettings.musicVolume)};
  lines[kEffectsLine] = {"Sound effects", OnOff(chosen.sfx, GlobalSettings.sfx)};
  lines[kEffectsVolumeLine] = {"Effects volume", Bars(PlayerSettings.sfxVolume)};
  lines[kLevelLine] = {"Starting level", std::to_string(GlobalSettings.level)};
  for (int a = 0; a < kGameActions; ++a) lines[kFirstKeyLine + a] = {kActionNames[a], KeyText(screen, kFirstKeyLine + a)};
  lines[kRepeatLine] = {"Key repeat delay", RepeatText(PlayerSettings.repeatDelay)};
  lines[kFullScreenLine] = {"Full screen", PlayerSettings.fullscreen != 0 ? "On" : "Off"};
  if (!ShowOptionsScreen(*DrawObject, lines, screen.selected, screen.message)) return;
  if (MouseEnabled) DrawObject->DrawCursor(CursorX, CursorY);
}

// Every change goes to the file at once; one that cannot be written stays for this run.
void Save(Screen& screen, const char* keyword, const std::string& value) {
  LogPrintf("Option set : %s %s", keyword, value.c_str());
  if (SaveSetting(keyword, value)) return;
  LogPrintf("Options kept for this run only: vexlin.cfg cannot be written");
  screen.message = kNotSaved;
}
void Save(Screen& screen, const char* keyword, int32_t value) { Save(screen, keyword, std::to_string(value)); }

int32_t Stepped(int32_t value, int step, int32_t lowest, int32_t highest, int32_t by = 1) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + int64_t{step} * by, lowest, highest));
}

// The next step of the delay's table above or below the delay, which may lie between two steps.
int32_t SteppedDelay(int32_t delay, int step) {
  if (step > 0) {
    for (int32_t at : kRepeatSteps)
      if (at > delay) return at;
  } else {
    for (auto it = std::rbegin(kRepeatSteps); it != std::rend(kRepeatSteps); ++it)
      if (*it < delay) return *it;
  }
  return delay;
}

void SetMusic(Screen& screen, int32_t on) {
  chosen.music = on;
  SwitchMusic(on != 0);
  Save(screen, "music", on);
}

void SetEffects(Screen& screen, int32_t on) {
  chosen.sfx = on;
  SwitchEffects(on != 0);
  Save(screen, "sfx", on);
}

void SetFullScreen(Screen& screen, int32_t on) {
  PlayerSettings.fullscreen = on;
  const int state = DisplayFullscreenState();
  if (state >= 0 && state != on) DisplayToggleFullscreen();
  Save(screen, "fullscreen", on);
}

// Left (-1) or Right (+1) on a line; the on/off lines switch either way.
void Change(Screen& screen, int step) {
  screen.message.clear();
  switch (screen.selected) {
    case kMusicLine: SetMusic(screen, chosen.music == 0); break;
    case kEffectsLine: SetEffects(screen, chosen.sfx == 0); break;
    case kMusicVolumeLine:
      PlayerSettings.musicVolume = Stepped(PlayerSettings.musicVolume, step, 0, kFullScale, kVolumeStep);
      FollowMusicVolume();
      Save(screen, "musicvolume", PlayerSettings.musicVolume);
      break;
    case kEffectsVolumeLine:
      PlayerSettings.sfxVolume = Stepped(PlayerSettings.sfxVolume, step, 0, kFullScale, kVolumeStep);
      PlayMenuSample(kSelectSound, kSampleRate);  // heard at the new volume
      Save(screen, "sfxvolume", PlayerSettings.sfxVolume);
      break;
    case kLevelLine:
      GlobalSettings.level = Stepped(GlobalSettings.level, step, kLowestLevel, kHighestLevel);
      Save(screen, "level", GlobalSettings.level);
      break;
    case kRepeatLine:
      PlayerSettings.repeatDelay = SteppedDelay(PlayerSettings.repeatDelay, step);
      Save(screen, "repeatdelay", PlayerSettings.repeatDelay);
      break;
    case kFullScreenLine: SetFullScreen(screen, PlayerSettings.fullscreen == 0); break;
    default: return;  // a key line changes with Enter
  }
  Draw(screen);
}

void StartCapture(Screen& screen) {
  screen.capturing = true;
  screen.message = "Enter, P, Pause, F2 and F11 stay the menu's";
  LogPrintf("Option key asked for : %s", KeyKeywordName(screen.selected - kFirstKeyLine));
  ForgetKeyPress();
  Draw(screen);
}

// Enter, Space or a click on the chosen line.
void Activate(Screen& screen) {
  if (screen.selected >= kFirstKeyLine && screen.selected < kRepeatLine) {
    StartCapture(screen);
  } else if (screen.selected == kMusicLine || screen.selected == kEffectsLine || screen.selected == kFullScreenLine) {
    Change(screen, +1);
  }
}

// The action gets the key; an action that had it takes the action's old key in its place.
void GiveKey(Screen& screen, int action, int key, const std::string& name) {
  for (int other = 0; other < kGameActions; ++other) {
    if (other == action || !KeysOverlap(PlayerSettings.keys[other], key)) continue;
    PlayerSettings.keys[other] = PlayerSettings.keys[action];
    const std::string swapped = GameKeyName(PlayerSettings.keys[other]);
    Save(screen, KeyKeywordName(other), swapped);
    if (screen.message.empty()) screen.message = "Swapped: " + std::string(kActionNames[other] + 5) + " is " + swapped;
  }
  PlayerSettings.keys[action] = key;
  Save(screen, KeyKeywordName(action), name);
}

void TakeCapturedKey(Screen& screen) {
  KeyDown(VK_ESCAPE);  // the key question runs the pump, which brings the press; Escape is read by name
  const std::string name = PressedKeyName();
  if (name.empty()) return;
  const int action = screen.selected - kFirstKeyLine;
  screen.capturing = false;
  screen.message.clear();
  const bool escape = GameKeyFromName(name.c_str()) == VK_ESCAPE;
  if (escape && action != kActionQuit) {
    screen.message = "Kept as it was";
  } else if (const int key = GameKeyFromName(name.c_str())) {
    GiveKey(screen, action, key, name);
  } else {
    screen.message = name + " cannot be a game key";
    LogPrintf("Option refused : %s %s", KeyKeywordName(action), name.c_str());
  }
  IgnoreHeldKeys();  // the key just set does nothing else here
  Draw(screen);
}

void Select(Screen& screen, int line) {
  if (line == screen.selected) return;
  screen.selected = line;
  screen.message.clear();
  Draw(screen);
  PlayMenuSample(kMoveSound, kSampleRate);
}

// The line under the cursor's point, -1 for none.
int LineAt(int x, int y) {
  if (x < kPanelX || x >= kPanelX + kPanelW) return -1;
  for (int line = 0; line < kLines; ++line) {
    if (y >= LineTop(line) && y < LineTop(line) + kLineHeight) return line;
  }
  return -1;
}

void FollowMouseHere(Screen& screen) {
  PollMouse();
  if (!MouseEnabled) return;
  MoveCursorWithMouse();
  if (screen.capturing) return;  // the key comes from the keyboard
  const bool pressed = MouseLeftDown && !screen.leftWasDown;
  screen.leftWasDown = MouseLeftDown;
  if (pressed) {
    const int line = LineAt(CursorX, CursorY);
    if (line < 0) return;
    const bool onValue = CursorX >= kValueX || line == screen.selected;
    Select(screen, line);
    if (!onValue) return;
    const bool keyLine = line >= kFirstKeyLine && line < kRepeatLine;
    if (keyLine) StartCapture(screen);
    else Change(screen, CursorX < kValueMiddleX ? -1 : +1);
  } else if (MouseWheelMoved) {
    Change(screen, MouseState.lZ > 0 ? +1 : -1);
  }
}

void HandleKeys(Screen& screen) {
  if (KeyDown(VK_ESCAPE)) {
    screen.leaving = true;
    return;
  }
  if (KeyDown(VK_UP)) {
    Select(screen, (screen.selected + kLines - 1) % kLines);
    Delay(kMenuRepeatMs);
  }
  if (KeyDown(VK_DOWN)) {
    Select(screen, (screen.selected + 1) % kLines);
    Delay(kMenuRepeatMs);
  }
  if (KeyDown(VK_LEFT)) {
    Change(screen, -1);
    Delay(kMenuRepeatMs);
  }
  if (KeyDown(VK_RIGHT)) {
    Change(screen, +1);
    Delay(kMenuRepeatMs);
  }
  if (KeyDown(VK_RETURN) || KeyDown(VK_SPACE)) {
    Activate(screen);
    Delay(kMenuRepeatMs);
  }
}

}  // namespace

void RunOptionsScreen() {
  if (!chosen.known) chosen = {true, GlobalSettings.music, GlobalSettings.sfx};
  // A player's F11 since the last visit shows here as it is.
  const int state = DisplayFullscreenState();
  if (state >= 0) PlayerSettings.fullscreen = state;
  LogPrintf("Options screen");
  Screen screen;
  screen.leftWasDown = MouseLeftDown;
  Draw(screen);
  IgnoreHeldKeys();  // F2 sets nothing here
  while (!screen.leaving && !CloseRequested()) {
    if (MouseEnabled) FollowMouseHere(screen);
    if (screen.capturing) {
      TakeCapturedKey(screen);
    } else {
      HandleKeys(screen);
    }
  }
  LogPrintf("Options screen closed");
  MouseLeftDown = false;
  MouseWheelMoved = false;
  DrawObject->ShowInitialMeny();
  DrawMenu();
  IgnoreHeldKeys();
}

void ResetOptionsScreen() { chosen = SoundChoice{}; }
