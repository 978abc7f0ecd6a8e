// Game file names ("data\vexlin.log") to host paths: the game directory found from the program's
// own place, the log and a player's own settings in the XDG folders when that directory is shared,
// and names found without regard to case as the game's own system found them.
#include "platform/core/core_files.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/core_files_headless.h"
#include "platform/core/core_test_mode.h"

#ifndef OMBRIX_DATA_FROM_PROGRAM
#define OMBRIX_DATA_FROM_PROGRAM "../share/ombrix"
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsName = "vexlin.cfg";
constexpr std::string_view kLogName = "data/vexlin.log";
constexpr const char* kOwnFolder = "ombrix";
constexpr const char* kStateFallback = ".local/state";
constexpr const char* kConfigFallback = ".config";
constexpr mode_t kUserFolderMode = 0700;  // what the XDG base directory rules ask for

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

bool HasSettings(const fs::path& dir) {
  std::error_code error;
  return fs::is_regular_file(dir / kSettingsName, error);
}

// An XDG variable counts only when it is an absolute path; otherwise the folder below home.
std::string UserFolder(const std::string& variable, const std::string& home, const char* fallback) {
  fs::path base = variable;
  if (!base.is_absolute()) {
    if (home.empty()) return {};
    base = fs::path(home) / fallback;
  }
  return (base / kOwnFolder).lexically_normal().string();
}

std::string Placed(const std::string& dir, std::string_view name) {
  std::string path(name);
  return dir.empty() ? path : dir + "/" + path;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

HostSetting RealSetting() {
  HostSetting setting;
  std::error_code error;
  setting.program = fs::read_symlink("/proc/self/exe", error).string();
  setting.home = EnvironmentValue("HOME");
  if (setting.home.empty()) {
    const passwd* user = getpwuid(getuid());
    if (user != nullptr && user->pw_dir != nullptr) setting.home = user->pw_dir;
  }
  setting.stateHome = EnvironmentValue("XDG_STATE_HOME");
  setting.configHome = EnvironmentValue("XDG_CONFIG_HOME");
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

// Every missing folder of `dir`, each made for the user alone.
void MakeUserFolders(const std::string& dir) {
  fs::path made;
  for (const fs::path& part : fs::path(dir)) {
    made /= part;
    if (mkdir(made.c_str(), kUserFolderMode) != 0 && errno != EEXIST) return;
  }
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The entry of `directory` whose name matches `name` without regard to (ASCII) case; of several,
// the first in byte order, so the choice never depends on the order the directory lists them in.
std::optional<std::string> MatchInDirectory(const std::string& directory, std::string_view name) {
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> match;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view candidate = entry->d_name;
    if (SameIgnoringCase(candidate, name) && (!match || candidate < *match)) match = std::string(candidate);
  }
  ::closedir(listing);
  return match;
}

std::string GameSeparators(std::string_view gameName) {
  std::string path(gameName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

HostPlaces FindHostPlaces(const HostSetting& setting) {
  HostPlaces places;
  if (setting.program.empty()) return places;
  const fs::path programDir = fs::path(setting.program).parent_path();
  const fs::path installed = (programDir / OMBRIX_DATA_FROM_PROGRAM).lexically_normal();
  if (HasSettings(programDir)) {
    places.gameDir = programDir.string();
    places.shared = access(programDir.c_str(), W_OK) != 0;
  } else if (HasSettings(installed)) {
    // Shared even where it is writable (root): an installed tree is nobody's place for a log.
    places.gameDir = installed.string();
    places.shared = true;
  } else {
    return places;
  }
  if (places.shared) {
    places.stateDir = UserFolder(setting.stateHome, setting.home, kStateFallback);
    places.configDir = UserFolder(setting.configHome, setting.home, kConfigFallback);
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
    if (fs::exists(own, error)) return own;
  }
  return Placed(places.gameDir, name);
}

std::string MatchFileCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string matched;  // the components found so far, each ending in "/" (or the root "/")
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view component = std::string_view(path).substr(start, end - start);
    std::string next = matched + std::string(component);
    if (!component.empty() && component != "." && component != ".." && !Exists(next)) {
      const std::optional<std::string> found = MatchInDirectory(matched, component);
      // Nothing matches: the rest stays as written (a file about to be created, or a missing one).
      if (!found) return matched + path.substr(start);
      next = matched + *found;
    }
    if (end == path.size()) return next;
    matched = next + "/";
    start = end + 1;
  }
  return path;
}

std::FILE* HostOpen(const char* gameName, const char* mode) {
  if (gameName == nullptr || mode == nullptr) return nullptr;
  const std::string path = HostPath(gameName);
  if (path.empty()) return nullptr;
  const HostPlaces& places = CurrentPlaces();
  const bool writing = mode[0] == 'w' || mode[0] == 'a';
  if (writing && places.shared && fs::path(path).parent_path() == fs::path(places.stateDir)) {
    MakeUserFolders(places.stateDir);
  }
  return std::fopen(MatchFileCase(path).c_str(), mode);
}

namespace filestest {

void UseHostSetting(const HostSetting& setting) {
  EnsureRegistered();
  data.testSetting = setting;
  data.found = false;
}

}  // namespace filestest
