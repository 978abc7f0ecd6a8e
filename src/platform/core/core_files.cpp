// SPDX-License-Identifier: GPL-2.0-or-later
// Game file names ("data\vexlin.log") to host paths: the game directory found from the program's
// own place, the log and a player's own settings in the XDG folders when that directory is shared,
// and names found without regard to case as the game's own system found them.
#include "platform/core/core_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/core_files_headless.h"
#include "platform/core/core_files_internal.h"
#include "platform/core/core_host.h"
#include "platform/core/core_test_mode.h"

#ifndef OMBRIX_DATA_FROM_PROGRAM
// Relative to the program's folder, and a build may define its own: /usr/bin leads to
// /usr/share/ombrix.
#define OMBRIX_DATA_FROM_PROGRAM "../share/ombrix"
#endif

namespace {

namespace fs = std::filesystem;
using files::internal::FsPath;
using files::internal::Utf8;

constexpr std::string_view kSettingsName = "vexlin.cfg";
constexpr std::string_view kLogName = "data/vexlin.log";
constexpr const char* kStateFallback = ".local/state";
constexpr const char* kConfigFallback = ".config";
constexpr const char* kDataFallback = ".local/share";
constexpr std::string_view kScoresName = "data/scores.txt";  // and its companions, by prefix

struct Places {
  bool found = false;
  HostPlaces places;
  bool unkeptSaid = false;  // SayUnkeptOnce has spoken this run
};
Places data;


bool HasSettings(const fs::path& dir) {
  // With an error code the check does not throw on file system errors; a missing or unreadable
  // path simply counts as no settings.
  std::error_code error;
  return fs::is_regular_file(dir / kSettingsName, error);
}

// An XDG variable counts only when it is an absolute path; otherwise the folder below home, which
// counts only when absolute too.
std::string UserFolder(const std::string& variable, const std::string& home, const char* fallback) {
  fs::path base = FsPath(variable);
  if (!base.is_absolute()) {
    if (!FsPath(home).is_absolute()) return {};
    base = FsPath(home) / fallback;
  }
  return Utf8((base / files::internal::OwnFolderName()).lexically_normal());
}

const HostPlaces& CurrentPlaces() {
  if (!data.found) {
    data.places = host::Installed().places();
    data.found = true;
  }
  return data.places;
}

// The player's folder that cannot hold the log and the scores: once a run, on standard error.
void SayUnkeptOnce(const std::string& dir, const std::string& reason) {
  if (data.unkeptSaid) return;
  data.unkeptSaid = true;
  const std::string where = dir.empty() ? std::string() : " " + dir;
  std::fprintf(stderr, "ombrix: the log and the best scores are not kept: the folder%s cannot be made (%s)\n",
               where.c_str(), reason.c_str());
}

std::string GameSeparators(std::string_view gameName) {
  std::string path(gameName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

// Only vexlin.cfg marks a game directory. The program's own folder is tried first, so a build tree
// wins over an installed copy.
HostPlaces FindHostPlaces(const HostSetting& setting) {
  HostPlaces places;
  // The default places have an empty gameDir and are not shared, which means the working
  // directory.
  if (setting.program.empty()) return places;
  const fs::path programDir = FsPath(setting.program).parent_path();
  // Removes the ".." by text alone, without reading the disk or following links.
  const fs::path installed = (programDir / OMBRIX_DATA_FROM_PROGRAM).lexically_normal();
  if (HasSettings(programDir)) {
    places.gameDir = Utf8(programDir);
    places.shared = !FolderWritable(places.gameDir);
  } else if (HasSettings(installed)) {
    // Shared even where it is writable (root): an installed tree is nobody's place for a log.
    places.gameDir = Utf8(installed);
    places.shared = true;
  } else {
    return places;
  }
  // The three user folders stay empty unless the directory is shared, so other code must check
  // `shared` before relying on them.
  if (places.shared) {
    places.stateDir = UserFolder(setting.stateHome, setting.home, kStateFallback);
    places.configDir = UserFolder(setting.configHome, setting.home, kConfigFallback);
    places.dataDir = UserFolder(setting.dataHome, setting.home, kDataFallback);
  }
  return places;
}

// The log and the scores go to the user folders even before they exist there, while the settings
// are redirected only when the player's copy exists. An empty result means the file has no place,
// and HostOpen then returns null.
std::string HostPath(std::string_view gameName) {
  const std::string name = GameSeparators(gameName);
  const HostPlaces& places = CurrentPlaces();
  if (places.shared && name == kLogName) {
    // Only the last part of the name is kept: data/vexlin.log becomes vexlin.log directly in the
    // state folder.
    return places.stateDir.empty() ? std::string() : PlacedIn(places.stateDir, Utf8(FsPath(name).filename()));
  }
  // A prefix test, so data/scores.txt.new and data/scores.txt.bad land beside the scores file
  // itself.
  if (places.shared && name.starts_with(kScoresName)) {
    return places.dataDir.empty() ? std::string() : PlacedIn(places.dataDir, Utf8(FsPath(name).filename()));
  }
  // The disk is checked on each call, so a copy made during the run is found by the next call.
  if (places.shared && name == kSettingsName && !places.configDir.empty() && HasSettings(FsPath(places.configDir))) {
    return PlacedIn(places.configDir, name);
  }
  return PlacedIn(places.gameDir, name);
}

const HostPlaces& ProgramPlaces() { return CurrentPlaces(); }

std::string PlacedIn(const std::string& dir, std::string_view name) {
  constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);
  std::string path(name);
  // Only `name` is converted; `dir` is expected to use the system's separator already.
  std::replace(path.begin(), path.end(), '/', kSeparator);
  return dir.empty() ? path : dir + kSeparator + path;
}

std::string HostWritePath(const char* gameName) {
  if (gameName == nullptr) return {};
  const std::string name = GameSeparators(gameName);
  const HostPlaces& places = CurrentPlaces();
  // A shared game directory's settings are written to the player's own copy, which the first change
  // makes from the shipped one; the same for its companions ("vexlin.cfg.lock").
  const bool settings = name == kSettingsName ||
                        (name.size() > kSettingsName.size() && name.starts_with(kSettingsName) && name[kSettingsName.size()] == '.');
  const bool ownSettings = places.shared && settings;
  const std::string path =
      !ownSettings ? HostPath(gameName) : places.configDir.empty() ? std::string() : PlacedIn(places.configDir, name);
  if (path.empty()) {
    SayUnkeptOnce({}, "no home folder is known");
    return path;
  }
  for (const std::string* own : {&places.stateDir, &places.dataDir, &places.configDir}) {
    std::string reason;
    if (places.shared && FsPath(path).parent_path() == FsPath(*own) && !MakeUserFolders(*own, &reason)) {
      SayUnkeptOnce(*own, reason);
    }
  }
  return path;
}

std::FILE* HostOpen(const char* gameName, const char* mode, std::string* refused) {
  if (gameName == nullptr || mode == nullptr) return nullptr;
  const bool writing = mode[0] == 'w' || mode[0] == 'a';
  const std::string path = writing ? HostWritePath(gameName) : HostPath(gameName);
  if (path.empty()) return nullptr;
  const std::string found = MatchFileCase(path);
  std::FILE* file = OpenHostFile(found, mode, refused);
  if (file == nullptr && refused != nullptr && !refused->empty()) *refused = found + " is " + *refused;
  return file;
}

namespace files::internal {

void ForgetPlaces() { data = Places{}; }

// Going through char8_t makes the path read the bytes as UTF-8 on every system; a plain char
// string would be read in the local code page on Windows.
fs::path FsPath(const std::string& path) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace files::internal
