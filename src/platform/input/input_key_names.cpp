// SPDX-License-Identifier: GPL-2.0-or-later
// Key names to the game's key codes: the keys the game already reads keep their codes, the others
// get the codes the game's own system gave them, and only the keys named are followed.
#include "platform/input/input_key_names.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input/input_keys.h"
#include "platform/core/core_test_mode.h"

namespace {

struct NamedKey {
  int gameKey;
  SDL_Scancode scancode;
};

// The keys the game reads already, under their own codes, and the keys only a player's choice brings
// in. "Left Ctrl" and "Right Ctrl" are two keys of their own, as the two Shift and Alt keys are; the
// game's own Control key (VK_CONTROL) stays either of them.
constexpr NamedKey kKnownKeys[] = {
    {VK_ESCAPE, SDL_SCANCODE_ESCAPE}, {VK_SPACE, SDL_SCANCODE_SPACE}, {VK_LEFT, SDL_SCANCODE_LEFT},
    {VK_UP, SDL_SCANCODE_UP},         {VK_RIGHT, SDL_SCANCODE_RIGHT}, {VK_DOWN, SDL_SCANCODE_DOWN},
};
constexpr SDL_Scancode kKeptKeys[] = {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_P, SDL_SCANCODE_PAUSE,
                                      SDL_SCANCODE_F2, SDL_SCANCODE_F11};

constexpr int kVkBackspace = 0x08, kVkTab = 0x09, kVkPageUp = 0x21,
              kVkPageDown = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkInsert = 0x2D, kVkDelete = 0x2E, kVkDigit0 = 0x30,
              kVkLetterA = 0x41, kVkKeypad0 = 0x60, kVkKeypadMultiply = 0x6A, kVkKeypadPlus = 0x6B,
              kVkKeypadMinus = 0x6D, kVkKeypadPeriod = 0x6E, kVkKeypadDivide = 0x6F, kVkF1 = 0x70;

// The game's own Control key, either of the two, by the name a settings file gives it.
constexpr const char* kEitherCtrlName = "Ctrl";

std::vector<NamedKey> named;
SDL_Scancode lastPress = SDL_SCANCODE_UNKNOWN;

// The code the game's own system gives a key it does not read by itself; 0 when it has none here.
int NewGameKey(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return kVkLetterA + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return kVkDigit0 + 1 + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return kVkDigit0;
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return kVkKeypad0 + 1 + (code - SDL_SCANCODE_KP_1);
  if (code == SDL_SCANCODE_KP_0) return kVkKeypad0;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return kVkF1 + (code - SDL_SCANCODE_F1);
  switch (code) {
    case SDL_SCANCODE_BACKSPACE: return kVkBackspace;
    case SDL_SCANCODE_TAB: return kVkTab;
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    case SDL_SCANCODE_PAGEUP: return kVkPageUp;
    case SDL_SCANCODE_PAGEDOWN: return kVkPageDown;
    case SDL_SCANCODE_END: return kVkEnd;
    case SDL_SCANCODE_HOME: return kVkHome;
    case SDL_SCANCODE_INSERT: return kVkInsert;
    case SDL_SCANCODE_DELETE: return kVkDelete;
    case SDL_SCANCODE_KP_MULTIPLY: return kVkKeypadMultiply;
    case SDL_SCANCODE_KP_PLUS: return kVkKeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return kVkKeypadMinus;
    case SDL_SCANCODE_KP_PERIOD: return kVkKeypadPeriod;
    case SDL_SCANCODE_KP_DIVIDE: return kVkKeypadDivide;
    default: return 0;
  }
}

}  // namespace

int GameKeyFromName(const char* name) {
  if (name == nullptr) return 0;
  if (SDL_strcasecmp(name, kEitherCtrlName) == 0) return VK_CONTROL;
  std::string spelled = name;
  for (char& c : spelled) {
    if (c == '_') c = ' ';
  }
  const SDL_Scancode code = SDL_GetScancodeFromName(spelled.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return 0;
  for (SDL_Scancode kept : kKeptKeys) {
    if (code == kept) return 0;
  }
  for (const NamedKey& known : kKnownKeys) {
    if (known.scancode == code) return known.gameKey;
  }
  const int gameKey = NewGameKey(code);
  if (gameKey != 0 && NamedGameKeyOf(code) == 0) named.push_back({gameKey, code});
  return gameKey;
}

bool KeysOverlap(int gameKey, int otherKey) {
  static constexpr struct {
    int either, left, right;
  } kSides[] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}, {VK_MENU, VK_LMENU, VK_RMENU}};
  if (gameKey == otherKey) return true;
  for (const auto& side : kSides) {
    const auto sideOf = [&side](int key) { return key == side.left || key == side.right; };
    if ((gameKey == side.either && sideOf(otherKey)) || (otherKey == side.either && sideOf(gameKey))) return true;
  }
  return false;
}

int NamedGameKeyOf(int scancode) {
  for (const NamedKey& key : named) {
    if (key.scancode == scancode) return key.gameKey;
  }
  return 0;
}

void ForEachNamedKey(void (*each)(int gameKey, int scancode)) {
  for (const NamedKey& key : named) each(key.gameKey, key.scancode);
}

void ForgetNamedKeys() { named.clear(); }

namespace {

// SDL's name with "_" for each blank, as the settings file writes it.
std::string SettingsName(SDL_Scancode code) {
  std::string name = SDL_GetScancodeName(code);
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

}  // namespace

int ScancodeOfGameKey(int gameKey) {
  if (gameKey == 0) return SDL_SCANCODE_UNKNOWN;
  for (const NamedKey& known : kKnownKeys) {
    if (known.gameKey == gameKey) return known.scancode;
  }
  for (const NamedKey& key : named) {
    if (key.gameKey == gameKey) return key.scancode;
  }
  for (int code = SDL_SCANCODE_UNKNOWN + 1; code < SDL_NUM_SCANCODES; ++code) {
    if (NewGameKey(static_cast<SDL_Scancode>(code)) == gameKey) return code;
  }
  // The menu's own keys, which the settings file may not name.
  if (gameKey == VK_RETURN) return SDL_SCANCODE_RETURN;
  if (gameKey == VK_P) return SDL_SCANCODE_P;
  if (gameKey == VK_PAUSE) return SDL_SCANCODE_PAUSE;
  if (gameKey == VK_F2) return SDL_SCANCODE_F2;
  return SDL_SCANCODE_UNKNOWN;
}

std::string GameKeyName(int gameKey) {
  if (gameKey == VK_CONTROL) return kEitherCtrlName;
  const int code = ScancodeOfGameKey(gameKey);
  return code == SDL_SCANCODE_UNKNOWN ? std::string() : SettingsName(static_cast<SDL_Scancode>(code));
}

void NoteKeyPress(int scancode) {
  if (scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES) lastPress = static_cast<SDL_Scancode>(scancode);
}

std::string PressedKeyName() { return lastPress == SDL_SCANCODE_UNKNOWN ? std::string() : SettingsName(lastPress); }

void ForgetKeyPress() { lastPress = SDL_SCANCODE_UNKNOWN; }
