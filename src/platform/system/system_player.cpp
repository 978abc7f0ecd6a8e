// SPDX-License-Identifier: GPL-2.0-or-later
// The player's login name, today's date, and the atomic replacement of one of the player's files.
#include "platform/system/system_player.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/system/system_files.h"
#include "platform/system/system_test_mode.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUnknownPlayer = "player";
constexpr const char* kNewSuffix = ".new";
constexpr const char* kBadSuffix = ".bad";
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0644;

// The suffix joins the name before the lookup, so "data\a.dat" with ".new" is looked up as
// "data/a.dat.new", beside the file it will replace.
std::string PlacedPath(const char* gameName, const char* suffix) {
  const std::string path = HostPath(std::string(gameName) + suffix);
  return path.empty() ? path : MatchFileCase(path);
}

// Every missing folder above the file, each for the user alone.
void MakeFoldersFor(const std::string& path) {
  fs::path made;
  for (const fs::path& part : fs::path(path).parent_path()) {
    // For "a/b/c.dat" this tries "a", then "a/b". A folder already there is fine; any other
    // failure ends the loop and is left to the caller's open.
    made /= part;
    if (::mkdir(made.c_str(), kFolderMode) != 0 && errno != EEXIST) return;
  }
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    // A write may take only part: of 10 bytes, 4 taken now leave 6 for the next pass. An
    // interrupted call is repeated.
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::string PlayerLoginName() {
  if (testmode::Active()) return kUnknownPlayer;
  const passwd* user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_name == nullptr || user->pw_name[0] == '\0') return kUnknownPlayer;
  return user->pw_name;
}

std::string TodayDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // This text stays if the local time cannot be worked out.
  char text[16] = "1970-01-01";
  if (::localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

int HostReplaceFile(const char* gameName, const char* bytes, size_t size) {
  // Null bytes with size 0 are accepted and give an empty file.
  if (gameName == nullptr || (bytes == nullptr && size > 0)) return 0;
  const std::string path = PlacedPath(gameName, "");
  const std::string temporary = PlacedPath(gameName, kNewSuffix);
  if (path.empty() || temporary.empty()) return 0;
  MakeFoldersFor(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  if (fd < 0) return 0;
  // Flushed before the rename, so the final name is not given to contents still waiting to be
  // written.
  const bool written = WriteAll(fd, bytes, size) && ::fsync(fd) == 0;
  // The close is tested first so the descriptor is released even after a failed write; on failure
  // the old file keeps its contents.
  if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return 0;
  }
  return 1;
}

int HostSetAside(const char* gameName) {
  if (gameName == nullptr) return 0;
  const std::string path = PlacedPath(gameName, "");
  const std::string aside = PlacedPath(gameName, kBadSuffix);
  if (path.empty() || aside.empty()) return 0;
  // An earlier ".bad" file is replaced; a missing source gives 0.
  return std::rename(path.c_str(), aside.c_str()) == 0 ? 1 : 0;
}
