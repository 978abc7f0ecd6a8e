// Reading "vexlin.cfg" into GlobalSettings: keys and values, "//" comments, "end".
#include "resources/settings.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/globals.h"
#include "common/log.h"
#include "resources/token_reader.h"

namespace {
constexpr const char* kMissingFileText =
    "File missing : vexlin.cfg.\nGame installation is corrupted - please reinstall.";
constexpr const char* kCommentMarker = "//";
constexpr const char* kEndToken = "end";

struct SettingKey {
  const char* name;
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

// Reads tokens until the closing "//" and returns it; null when the file ends first.
char* SkipComment(TokenReader& reader) {
  for (;;) {
    char* token = reader.NextToken();
    if (token == nullptr || std::strcmp(token, kCommentMarker) == 0) return token;
    delete[] token;
  }
}

// One step of the parse: the token that decides whether "end" was reached, or null when the file
// ran out (the parse then stops with what it has read).
char* ParseStep(TokenReader& reader) {
  char* token = reader.NextToken();
  if (token == nullptr) return nullptr;
  if (std::strcmp(token, kCommentMarker) == 0) {
    delete[] token;
    return SkipComment(reader);
  }
  if (const SettingKey* key = FindKey(token)) {
    char* value = reader.NextToken();
    if (value == nullptr) {
      delete[] token;
      return nullptr;
    }
    GlobalSettings.*(key->setting) = TokenNumber(value);
    LogSetting(*key, GlobalSettings.*(key->setting));
    delete[] value;  // deliberate: a value "end" is only a value
  }
  return token;
}
}  // namespace

int ParseGlobalSettings(const char* fileName) {
  TokenReader* reader = new (std::nothrow) TokenReader(fileName);
  if (reader == nullptr || !reader->IsOpen()) {
    ErrorText = kMissingFileText;
    LogPrintf("ERROR - SettingsFile not present!");
    delete reader;
    return 0;
  }
  LogPrintf("----------------**** PARSING GLOBAL SETTINGS ****----------------");
  for (;;) {
    char* token = ParseStep(*reader);
    if (token == nullptr) break;
    const bool atEnd = std::strcmp(token, kEndToken) == 0;
    delete[] token;
    if (atEnd) break;
  }
  LogPrintf("-----------------**** FINISHED PARSING GLOBAL SETTINGS ****-----------------");
  delete reader;
  return 1;
}
