// SPDX-License-Identifier: GPL-2.0-or-later
// The main menu loop: the highlight, the five entries, the help and credits screens, and games.
#include "app/menu.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/best_scores.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "app/options.h"
#include "common/log.h"
#include "common/player_settings.h"
#include "common/wait.h"
#include "game/game_logic.h"
#include "graphics/draw.h"
#include "graphics/help_screen.h"
#include "platform/input/input_key_names.h"
#include "platform/input/input_keys.h"
#include "platform/loop/loop_pause.h"
#include "platform/core/core_window.h"
#include "sound/sound_system.h"

namespace {

constexpr int kMoveSound = 1;
constexpr int kSelectSound = 2;
constexpr int kMenuSampleRate = 22050;

bool running = true;

bool ChoiceKeyDown() { return KeyDown(VK_SPACE) || KeyDown(VK_RETURN); }

// Moves one cursor coordinate and keeps the whole cursor on the screen: first at least 0, then at
// most the screen size less the cursor's. Summed wide, so no movement can overflow the position.
int32_t MovedWithin(int32_t position, int32_t movement, int32_t screenSize) {
  int64_t moved = static_cast<int64_t>(position) + movement;
  if (moved < 0) moved = 0;
  if (moved > screenSize - kCursorSize) moved = screenSize - kCursorSize;
  return static_cast<int32_t>(moved);
}

void FollowMouse() {
  PollMouse();
  // A read that failed just now turned the mouse off: the cursor neither moves nor points.
  if (!MouseEnabled) return;
  MoveCursorWithMouse();
  const int highlighted = MenuSelection;
  MenuHover(CursorX, CursorY);
  // The newly highlighted entry was drawn over the cursor that points at it.
  if (MenuSelection != highlighted) DrawObject->DrawCursor(CursorX, CursorY);
}

void HighlightEntry(int entry) {
  DrawObject->DrawMenuItem(MenuSelection, 0);
  MenuSelection = entry;
  DrawObject->DrawMenuItem(MenuSelection, 1);
}

// Up (-1) or Down (+1): the highlight wraps round, the cursor jumps to the entry.
void MoveHighlight(int step) {
  HighlightEntry((MenuSelection + step + kMenuEntries) % kMenuEntries);
  if (MouseEnabled) {
    DrawObject->EraseCursor(CursorX, CursorY);
    CursorY = kMenuTop + kMenuCursorRowOffset + kMenuSpacing * MenuSelection;
    DrawObject->DrawCursor(CursorX, CursorY);
    SetCursorPos(CursorX, CursorY);  // the pointer goes along
  }
  PlayMenuSample(kMoveSound, kMenuSampleRate);
  Delay(kMenuRepeatMs);
}

void PlayOneGame() {
  delete GameLogic;
  // The settings' level less one; the lowest possible setting stays put instead of wrapping round.
  const int32_t level = GlobalSettings.level == INT32_MIN ? INT32_MIN : GlobalSettings.level - 1;
  GameLogic = new CGameLogic(level, DrawObject);
  GameLogic->InitPlayfield();
  LogPrintf("All Game fields set up and ready for use..");
  GameLogic->RollBlockValues();
  GameLogic->NextPiece();
  FadeOutMusic();
  if (GlobalSettings.sfx) FreeMenuSamples();
  SetFocusPause(FocusPause::Everything);
  GameLogic->RunGame();
  SetFocusPause(FocusPause::SoundOnly);
  ShowBestScoresAfterGame(*GameLogic);
  MouseLeftDown = false;
  MouseWheelMoved = false;
  if (GlobalSettings.sfx) LoadMenuSamples();
  DrawObject->ShowInitialMeny();
  DrawObject->DrawMenuItem(kMenuPlay, 1);
  DrawObject->DrawMenuOption(GlobalSettings.style);
  if (MouseEnabled) DrawObject->DrawCursor(CursorX, CursorY);
  IgnoreHeldKeys();  // back in the menu: the key that ended the game-over picture chooses nothing
}

// A style above 1 from the settings file lands on 0 or 1 here. Counted wide, so the largest
// setting cannot overflow.
void SwitchStyle() {
  GlobalSettings.style = static_cast<int32_t>((static_cast<int64_t>(GlobalSettings.style) + 1) % 2);
  DrawObject->DrawMenuOption(GlobalSettings.style);
  Delay(kMenuRepeatMs);
}

// The help's key rows (left and right, turn, soft drop, hard drop, fire, quit) that the player has
// changed, by the keys' names; the others empty.
bool ChangedHelpKeys(std::string (&rows)[helplayout::kKeyRows]) {
  static constexpr int kRowActions[helplayout::kKeyRows][2] = {
      {kActionLeft, kActionRight}, {kActionTurn, -1}, {kActionSoftDrop, -1},
      {kActionHardDrop, -1},       {kActionFire, -1}, {kActionQuit, -1}};
  const PlayerSettingsData defaults;
  bool changed = false;
  for (int row = 0; row < helplayout::kKeyRows; ++row) {
    bool differs = false;
    std::string text;
    for (int action : kRowActions[row]) {
      if (action < 0) continue;
      differs = differs || PlayerSettings.keys[action] != defaults.keys[action];
      std::string name = GameKeyName(PlayerSettings.keys[action]);
      std::replace(name.begin(), name.end(), '_', ' ');
      text += (text.empty() ? "" : ", ") + name;
    }
    if (differs) rows[row] = text;
    changed = changed || differs;
  }
  return changed;
}

// Help and credits: the picture stays until Escape, Space, Enter or the left button. The help
// shows the player's own keys where they differ from the picture's.
// A key or button that chose the picture, or closed it, counts only after it has been released.
void ShowPictureScreen(const char* fileName) {
  DrawObject->ShowPcx(fileName, 0, 0);
  std::string keys[helplayout::kKeyRows];
  if (std::strcmp(fileName, helplayout::kPicture) == 0 && ChangedHelpKeys(keys)) ShowHelpWithKeys(*DrawObject, keys);
  IgnoreHeldKeys();
  for (;;) {
    if (MouseEnabled) PollMouse();
    if (LeaveKeyDown() || MouseLeftDown) break;
  }
  DrawObject->ShowInitialMeny();
  DrawMenu();
  IgnoreHeldKeys();
}

void ChooseEntry(int entry) {
  switch (entry) {
    case kMenuPlay: PlayOneGame(); break;
    case kMenuStyle: SwitchStyle(); break;
    case kMenuHelp: ShowPictureScreen(helplayout::kPicture); break;
    case kMenuCredits: ShowPictureScreen("credits.pcx"); break;
    case kMenuQuit: running = false; break;
    default: break;
  }
}

}  // namespace

void MoveCursorWithMouse() {
  if (MouseState.lX != 0 || MouseState.lY != 0) {
    DrawObject->EraseCursor(CursorX, CursorY);
    CursorX = MovedWithin(CursorX, MouseState.lX, GlobalSettings.xres);
    CursorY = MovedWithin(CursorY, MouseState.lY, GlobalSettings.yres);
    DrawObject->DrawCursor(CursorX, CursorY);
  }
  SetCursorPos(CursorX, CursorY);  // the pointer stays with it
}

void DrawMenu() {
  DrawObject->DrawMenuItem(MenuSelection, 1);
  DrawObject->DrawMenuOption(GlobalSettings.style);
  if (MouseEnabled) DrawObject->DrawCursor(CursorX, CursorY);
}

void MenuHover(int x, int y) {
  if (!(kMenuLeft < x && x < kMenuRight && kMenuTop < y && y < kMenuTop + kMenuSpacing * kMenuEntries)) return;
  for (int i = 0; i < kMenuEntries; ++i) {
    const int top = kMenuTop + kMenuSpacing * i;
    if (top < y && y < top + kMenuItemHeight && i != MenuSelection) {
      HighlightEntry(i);
      PlayMenuSample(kMoveSound, kMenuSampleRate);
    }
  }
}

void RunMenuLoop() {
  running = true;
  IgnoreHeldKeys();  // a key that skipped the intro chooses nothing
  while (running) {
    if (MouseEnabled) FollowMouse();
    if (KeyDown(VK_UP)) MoveHighlight(-1);
    if (KeyDown(VK_DOWN)) MoveHighlight(+1);
    if (ChoiceKeyDown() || MouseLeftDown || MouseWheelMoved) {
      PlayMenuSample(kSelectSound, kMenuSampleRate);
      ChooseEntry(MenuSelection);
    }
    if (running && KeyDownSinceLastQuestion(VK_F2)) {
      PlayMenuSample(kSelectSound, kMenuSampleRate);
      RunOptionsScreen();
    }
    // The desktop's close request chooses the quit entry, so the quit sequence runs in full.
    if (running && CloseRequested()) ChooseEntry(kMenuQuit);
  }
}
