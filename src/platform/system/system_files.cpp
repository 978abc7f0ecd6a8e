// Game file names ("data\vexlin.log") to host paths, found without regard to case as the game's
// own system found them.
#include "platform/system/system_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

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

std::string HostPath(std::string_view gameName) {
  std::string path(gameName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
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
  return std::fopen(MatchFileCase(HostPath(gameName)).c_str(), mode);
}
