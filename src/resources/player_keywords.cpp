// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the player's volumes, keys, repeat delay and full screen from the settings file. A bad value is logged
// and ignored; the rest of the file reads on.
#include "resources/player_keywords.h"

#include <cstring>

#include "common/log.h"
#include "common/player_settings.h"
#include "platform/input/input_key_names.h"

namespace {

constexpr int32_t kMaxRepeatDelayMs = 1000;
constexpr int kMaxNumberDigits = 9;
constexpr int32_t kMostWindowSide = 16384;

struct NumberKeyword {
  const char* name;
  int32_t PlayerSettingsData::*setting;
  int32_t most;
  const char* logLine;
};
constexpr NumberKeyword kNumbers[] = {
    {"musicvolume", &PlayerSettingsData::musicVolume, kFullScale, "Music volume : %d"},
    {"sfxvolume", &PlayerSettingsData::sfxVolume, kFullScale, "Effects volume : %d"},
    {"repeatdelay", &PlayerSettingsData::repeatDelay, kMaxRepeatDelayMs, "Repeat delay : %d ms"},
    {"fullscreen", &PlayerSettingsData::fullscreen, 1, "Full screen : %d"},
    {"windowwidth", &PlayerSettingsData::windowWidth, kMostWindowSide, "Window width : %d"},
    {"windowheight", &PlayerSettingsData::windowHeight, kMostWindowSide, "Window height : %d"},
};

struct KeyKeyword {
  const char* name;
  GameAction action;
  const char* what;
};
constexpr KeyKeyword kKeyKeywords[] = {
    {"keyquit", kActionQuit, "quit"},          {"keyturn", kActionTurn, "turn"},
    {"keyleft", kActionLeft, "left"},          {"keyright", kActionRight, "right"},
    {"keydown", kActionSoftDrop, "soft drop"}, {"keydrop", kActionHardDrop, "hard drop"},
    {"keyfire", kActionFire, "fire"},
};

// The order in which the file chose each action's key; 0: not chosen.
int chosenAt[kGameActions];
int choices = 0;

// Whole decimal digits only: "50ms" or "-3" is not a volume.
bool ReadWholeNumber(const char* text, int32_t* value) {
  const size_t length = std::strlen(text);
  if (length == 0 || length > kMaxNumberDigits) return false;
  int32_t number = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
  }
  *value = number;
  return true;
}

void ReadNumberKeyword(const NumberKeyword& keyword, const char* value) {
  int32_t number = 0;
  if (!ReadWholeNumber(value, &number) || number > keyword.most) {
    LogPrintf("Bad value for %s : %s (a whole number 0 to %d) - ignored", keyword.name, value, keyword.most);
    return;
  }
  PlayerSettings.*(keyword.setting) = number;
  LogPrintf(keyword.logLine, number);
}

void ReadKeyKeyword(const KeyKeyword& keyword, const char* value) {
  const int gameKey = GameKeyFromName(value);
  // Escape ends a game through the window as well, so no other action can have it.
  const bool quit = keyword.action == kActionQuit;
  if (gameKey == 0 || (gameKey == VK_ESCAPE && !quit)) {
    // The quit key may be Escape: its line does not say otherwise.
    LogPrintf("Bad key for %s : %s (a key name such as Left, A or Keypad_4; not Enter, P, Pause%s) - ignored",
              keyword.name, value, quit ? ", F2 or F11" : ", F2, F11 or Escape");
    return;
  }
  PlayerSettings.keys[keyword.action] = gameKey;
  chosenAt[keyword.action] = ++choices;
  LogPrintf("Key for %s : %s", keyword.what, value);
}

const KeyKeyword* KeyKeywordOf(const char* keyword) {
  for (const KeyKeyword& key : kKeyKeywords) {
    if (std::strcmp(key.name, keyword) == 0) return &key;
  }
  return nullptr;
}

// The action whose key another action also has and that the file chose last; -1 when none clash.
int LaterClash() {
  int later = -1;
  for (int a = 0; a < kGameActions; ++a)
    for (int b = 0; b < kGameActions; ++b) {
      if (a == b || !KeysOverlap(PlayerSettings.keys[a], PlayerSettings.keys[b]) || chosenAt[a] == 0) continue;
      if (chosenAt[a] > chosenAt[b] && (later < 0 || chosenAt[a] > chosenAt[later])) later = a;
    }
  return later;
}

}  // namespace

bool IsPlayerKeyword(const char* keyword) {
  for (const NumberKeyword& number : kNumbers) {
    if (std::strcmp(number.name, keyword) == 0) return true;
  }
  return KeyKeywordOf(keyword) != nullptr;
}

const char* KeyKeywordName(int action) {
  for (const KeyKeyword& key : kKeyKeywords) {
    if (key.action == action) return key.name;
  }
  return nullptr;
}

void BeginPlayerKeywords() {
  for (int& order : chosenAt) order = 0;
  choices = 0;
}

bool ReadPlayerKeyword(const char* keyword, KeywordReader& keys) {
  for (const NumberKeyword& number : kNumbers) {
    if (std::strcmp(number.name, keyword) != 0) continue;
    if (char* value = keys.NextValue()) {
      ReadNumberKeyword(number, value);
      delete[] value;
    }
    return true;
  }
  if (const KeyKeyword* key = KeyKeywordOf(keyword)) {
    if (char* value = keys.NextValue()) {
      ReadKeyKeyword(*key, value);
      delete[] value;
    }
    return true;
  }
  return false;
}

// A clash gives the later choice back to the default; that can clash with a choice of its own in
// turn, so it repeats until every action has a key of its own (the defaults never clash).
void EndPlayerKeywords() {
  const PlayerSettingsData defaults;
  for (int clash = LaterClash(); clash >= 0; clash = LaterClash()) {
    LogPrintf("Two actions on one key: %s goes back to its own key - ignored", KeyKeywordName(clash));
    PlayerSettings.keys[clash] = defaults.keys[clash];
    chosenAt[clash] = 0;
  }
}
