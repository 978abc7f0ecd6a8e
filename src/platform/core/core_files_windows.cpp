// SPDX-License-Identifier: GPL-2.0-or-later
// Game file names ("data\vexlin.log") to host paths on Windows: the game directory is the program's
// own folder; when the player may not write there (Program Files), the log and a player's own
// settings live in the folder Windows gives a program for them (%APPDATA%\Ombrix). The file system
// already finds names without regard to case, and takes both "/" and "\".
#include "platform/system/system_files.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/system/system_files_test.h"
#include "platform/system/system_test_mode.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsName = "vexlin.cfg";
constexpr std::string_view kLogName = "data/vexlin.log";
constexpr const char* kOwnFolder = "Ombrix";
constexpr const char* kWriteProbe = "ombrix-write-probe.tmp";

struct Places {
  bool found = false;
  HostPlaces places;
  std::optional<HostSetting> testSetting;
};
Places data;

void ResetPlaces() { data = Places{}; }

void EnsureRegistered() {
  static const bool registered = (testmode::AddResetHook(ResetPlaces), true);
  (void)registered;
}

// Paths are UTF-8 throughout the game; Windows' own calls take them as wide strings.
fs::path HostFsPath(const std::string& path) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

bool HasSettings(const fs::path& dir) {
  std::error_code error;
  return fs::is_regular_file(dir / kSettingsName, error);
}

// A folder's access rights on Windows say little about whether this user may create files there
// (Program Files, a read-only medium): trying is the one sure answer.
bool Writable(const fs::path& dir) {
  const fs::path probe = dir / kWriteProbe;
  bool made = false;
  {
    std::ofstream file(probe);
    made = file.good();
  }
  std::error_code error;
  if (made) fs::remove(probe, error);
  return made;
}

std::string Placed(const std::string& dir, std::string_view name) {
  std::string path(name);
  return dir.empty() ? path : dir + "/" + path;
}

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// The program's folder from SDL (the executable's own path), and, only when the game may not write
// there, the player's folder, which SDL makes on asking.
HostSetting RealSetting() {
  HostSetting setting;
  char* base = SDL_GetBasePath();
  if (base == nullptr) return setting;
  setting.program = Utf8(HostFsPath(base) / "ombrix.exe");
  SDL_free(base);
  const fs::path programDir = HostFsPath(setting.program).parent_path();
  if (HasSettings(programDir) && !Writable(programDir)) {
    if (char* pref = SDL_GetPrefPath(nullptr, kOwnFolder)) {
      setting.stateHome = setting.configHome = WithoutTrailingSeparator(pref);
      SDL_free(pref);
    }
  }
  return setting;
}

const HostPlaces& CurrentPlaces() {
  EnsureRegistered();
  if (!data.found) {
    if (!testmode::Active()) {
      data.places = FindHostPlaces(RealSetting());
    } else if (data.testSetting) {
      data.places = FindHostPlaces(*data.testSetting);
    } else {
      data.places = HostPlaces{};
    }
    data.found = true;
  }
  return data.places;
}

// Every file is opened as bytes, as on Linux: the game writes its own CR LF line ends, and a text
// mode would double them on writing and drop them (and stop at a Ctrl+Z) on reading.
std::wstring BinaryMode(const char* mode) {
  std::wstring wide;
  for (const char* c = mode; *c != '\0'; ++c) {
    if (*c != 't') wide += static_cast<wchar_t>(*c);  // Linux ignores "t" too
  }
  if (wide.find(L'b') == std::wstring::npos) wide += L'b';
  return wide;
}

std::string GameSeparators(std::string_view gameName) {
  std::string path(gameName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

// On Windows the setting's stateHome and configHome are the player's own folder itself (the one
// SDL_GetPrefPath gives), and `home` is unused.
HostPlaces FindHostPlaces(const HostSetting& setting) {
  HostPlaces places;
  if (setting.program.empty()) return places;
  const fs::path programDir = HostFsPath(setting.program).parent_path();
  if (!HasSettings(programDir)) return places;
  places.gameDir = Utf8(programDir);
  places.shared = !Writable(programDir);
  if (places.shared) {
    places.stateDir = setting.stateHome;
    places.configDir = setting.configHome;
  }
  return places;
}

std::string HostPath(std::string_view gameName) {
  const std::string name = GameSeparators(gameName);
  const HostPlaces& places = CurrentPlaces();
  if (places.shared && name == kLogName) {
    return places.stateDir.empty() ? std::string() : Placed(places.stateDir, fs::path(name).filename().string());
  }
  if (places.shared && name == kSettingsName && !places.configDir.empty()) {
    const std::string own = Placed(places.configDir, name);
    std::error_code error;
    if (fs::exists(HostFsPath(own), error)) return own;
  }
  return Placed(places.gameDir, name);
}

// The file system itself finds names without regard to case.
std::string MatchFileCase(const std::string& path) { return path; }

std::FILE* HostOpen(const char* gameName, const char* mode) {
  if (gameName == nullptr || mode == nullptr) return nullptr;
  const std::string path = HostPath(gameName);
  if (path.empty()) return nullptr;
  const HostPlaces& places = CurrentPlaces();
  const bool writing = mode[0] == 'w' || mode[0] == 'a';
  if (writing && places.shared && HostFsPath(path).parent_path() == HostFsPath(places.stateDir)) {
    std::error_code error;
    fs::create_directories(HostFsPath(places.stateDir), error);
  }
  return _wfopen(HostFsPath(path).c_str(), BinaryMode(mode).c_str());
}

namespace filestest {

void UseHostSetting(const HostSetting& setting) {
  EnsureRegistered();
  data.testSetting = setting;
  data.found = false;
}

}  // namespace filestest
