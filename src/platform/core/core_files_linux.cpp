// SPDX-License-Identifier: GPL-2.0-or-later
// The file places' Linux part: the program's own file and the user's environment, folders made for
// the user alone, and names found without regard to case in folders that tell case apart.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/core_files.h"
#include "platform/core/core_files_internal.h"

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
bool MakeUserFolders(const std::string& dir, std::string* reason) {
  fs::path made;
  for (const fs::path& part : fs::path(dir)) {
    made /= part;
    if (mkdir(made.c_str(), kUserFolderMode) != 0 && errno != EEXIST) {
      *reason = std::strerror(errno);
      return false;
    }
  }
  struct stat info;
  if (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  *reason = "not a folder";
  return false;
}

bool FolderWritable(const std::string& dir) { return access(dir.c_str(), W_OK) == 0; }

namespace {

// open(2)'s flags for fopen's mode; 0 for a mode fopen would refuse. "w" truncates only once the file
// is known to be a regular one.
int OpenFlags(const char* mode) {
  const bool both = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': return both ? O_RDWR : O_RDONLY;
    case 'w': return (both ? O_RDWR : O_WRONLY) | O_CREAT;
    case 'a': return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
  }
}

}  // namespace

// O_NONBLOCK, so a FIFO or a device never holds the open; then only a regular file is taken. A file
// written (the log) is never written through a symbolic link planted at its name.
std::FILE* OpenHostFile(const std::string& path, const char* mode, std::string* refused) {
  const int flags = OpenFlags(mode);
  if (flags < 0) return nullptr;
  const int noFollow = mode[0] == 'r' ? 0 : O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags | noFollow | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const char* why = errno == ENXIO ? "a FIFO or a device, not a file" : errno == ELOOP ? "a symbolic link, not a file" : nullptr;
    if (why != nullptr && refused != nullptr) *refused = why;
    return nullptr;
  }
  struct stat info;
  std::string why = ::fstat(fd, &info) != 0 ? std::strerror(errno) : files::internal::WhyNotAFile(info.st_mode);
  if (why.empty() && (::fcntl(fd, F_SETFL, flags & O_APPEND) != 0 || (mode[0] == 'w' && ::ftruncate(fd, 0) != 0))) {
    why = std::strerror(errno);
  }
  std::FILE* file = why.empty() ? ::fdopen(fd, mode) : nullptr;
  if (file == nullptr) {
    if (refused != nullptr) *refused = why;
    ::close(fd);
  }
  return file;
}

namespace files::internal {

std::string WhyNotAFile(unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISLNK(mode)) return "a symbolic link, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "a device, not a file";
}

}  // namespace files::internal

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
