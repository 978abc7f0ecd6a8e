// SPDX-License-Identifier: GPL-2.0-or-later
// Reading "vexlin.cfg" into GlobalSettings: keys and values, "//" comments, "end".
#include "resources/settings.h"

#include <cstring>
#include <new>

#include "common/globals.h"
#include "common/log.h"
#include "resources/player_keywords.h"
#include "resources/token_reader.h"

namespace {
constexpr const char* kMissingFileText =
    "File missing : vexlin.cfg.\nGame installation is corrupted - please reinstall.";

struct SettingKey {
  const char* name;
  // A pointer to member, so one table row says where its value goes and the parse loop can store
  // any setting without a branch per keyword.
  int32_t GlobalSettingsData::*setting;
  const char* logLine;  // with the value stored; null for the blitter's two lines
};

constexpr SettingKey kKeys[] = {
    {"sfx", &GlobalSettingsData::sfx, "Sfx setting : %d"},
    {"music", &GlobalSettingsData::music, "Music setting : %d"},
    {"track", &GlobalSettingsData::track, "Track mode : %d"},
    {"level", &GlobalSettingsData::level, "Starting level : %d"},
    {"mode", &GlobalSettingsData::mode, "Game Mode : %d"},
    {"style", &GlobalSettingsData::style, "Game style : %d"},
    {"noice", &GlobalSettingsData::noice, "Number of random rows : %d"},
    {"blitter", &GlobalSettingsData::blitter, nullptr},
    {"logging", &GlobalSettingsData::logging, "Logging set to  : %d"},
    {"xres", &GlobalSettingsData::xres, "Xres set to  : %d"},
    {"yres", &GlobalSettingsData::yres, "Yres set to  : %d"},
};

// The match is exact and case-sensitive. The result points into the static table, not into the
// token, so it stays valid after the token is freed.
const SettingKey* FindKey(const char* token) {
  for (const SettingKey& key : kKeys) {
    if (std::strcmp(key.name, token) == 0) return &key;
  }
  return nullptr;
}

void LogSetting(const SettingKey& key, int32_t value) {
  if (key.logLine != nullptr) {
    LogPrintf(key.logLine, value);
  } else {
    LogPrintf(value == 0 ? "Using hardware blitter" : "Using software blitter");
  }
}

}  // namespace

bool IsSettingsKeyword(const char* token) { return FindKey(token) != nullptr || IsPlayerKeyword(token); }

int ParseGlobalSettings(const char* fileName) {
  TokenReader* reader = new (std::nothrow) TokenReader(fileName);
  if (reader == nullptr || !reader->IsOpen()) {
    ErrorText = kMissingFileText;
    LogPrintf("ERROR - SettingsFile not present!");
    delete reader;
    return 0;
  }
  LogPrintf("----------------**** PARSING GLOBAL SETTINGS ****----------------");
  // A file cut off before "end" keeps what it set and still counts as read.
  KeywordReader keys(*reader);
  // Clears the order of key choices, so clashes are settled by this file's lines alone.
  BeginPlayerKeywords();
  for (char* token = keys.NextKeyword(); token != nullptr; token = keys.NextKeyword()) {
    const SettingKey* key = FindKey(token);
    // Takes the keyword's value even when it refuses it, so a bad value is never read as the next
    // keyword.
    const bool playerKeyword = key == nullptr && ReadPlayerKeyword(token, keys);
    delete[] token;
    if (playerKeyword) continue;
    int32_t value = 0;
    // An unknown word is skipped alone: in "foo 3", the 3 is then looked up as a keyword and
    // skipped too.
    if (key == nullptr || !keys.NextNumber(&value)) continue;
    // A keyword used twice keeps its last value.
    GlobalSettings.*(key->setting) = value;
    LogSetting(*key, value);
  }
  // Waits for the whole file, because swapping two keys makes them clash between the two lines.
  EndPlayerKeywords();
  LogPrintf("-----------------**** FINISHED PARSING GLOBAL SETTINGS ****-----------------");
  delete reader;
  return 1;
}
