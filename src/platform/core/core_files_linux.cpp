// SPDX-License-Identifier: GPL-2.0-or-later
// The file places' Linux part: the program's own file and the user's environment, folders made for
// the user alone, and names found without regard to case in folders that tell case apart.
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/core_files.h"

namespace {

namespace fs = std::filesystem;

constexpr mode_t kUserFolderMode = 0700;  // what the XDG base directory rules ask for

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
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

}  // namespace

HostSetting ProgramSetting() {
  HostSetting setting;
  std::error_code error;
  setting.program = fs::read_symlink("/proc/self/exe", error).string();
  // A relative HOME would put the player's files under whatever folder the program starts in: it
  // counts as unset, as relative XDG values do.
  setting.home = EnvironmentValue("HOME");
  if (!fs::path(setting.home).is_absolute()) {
    setting.home.clear();
    const passwd* user = getpwuid(getuid());
    if (user != nullptr && user->pw_dir != nullptr) setting.home = user->pw_dir;
  }
  setting.stateHome = EnvironmentValue("XDG_STATE_HOME");
  setting.configHome = EnvironmentValue("XDG_CONFIG_HOME");
  setting.dataHome = EnvironmentValue("XDG_DATA_HOME");
  return setting;
}

// Every missing folder of `dir`, each made for the user alone.
void MakeUserFolders(const std::string& dir) {
  fs::path made;
  for (const fs::path& part : fs::path(dir)) {
    made /= part;
    if (mkdir(made.c_str(), kUserFolderMode) != 0 && errno != EEXIST) return;
  }
}

bool FolderWritable(const std::string& dir) { return access(dir.c_str(), W_OK) == 0; }

std::FILE* OpenHostFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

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
