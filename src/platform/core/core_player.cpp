// SPDX-License-Identifier: GPL-2.0-or-later
// The player's login name, today's date, and the atomic replacement of one of the player's files.
#include "platform/core/core_player.h"

#include <cstdio>
#include <ctime>

#include "platform/core/core_files.h"
#include "platform/core/core_host.h"

namespace {

constexpr const char* kUnknownPlayer = "player";
constexpr const char* kNewSuffix = ".new";
constexpr const char* kBadSuffix = ".bad";

std::string PlacedPath(const char* gameName, const char* suffix) {
  const std::string path = HostWritePath(std::string(gameName) + suffix);
  return path.empty() ? path : MatchFileCase(path);
}

}  // namespace

std::string PlayerLoginName() {
  const std::string name = host::Installed().loginName();
  return name.empty() ? kUnknownPlayer : name;
}

std::string TodayDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[16] = "1970-01-01";
  if (LocalTime(now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

int HostReplaceFile(const char* gameName, const char* bytes, size_t size) {
  if (gameName == nullptr || (bytes == nullptr && size > 0)) return 0;
  const std::string path = PlacedPath(gameName, "");
  const std::string temporaryName = std::string(gameName) + kNewSuffix;
  const std::string temporary = PlacedPath(temporaryName.c_str(), "");
  if (path.empty() || temporary.empty()) return 0;
  // HostOpen makes the player's folder when the file lies there, and nothing in a game directory.
  std::FILE* file = HostOpen(temporaryName.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = (size == 0 || std::fwrite(bytes, 1, size, file) == size) && FlushToDisk(file);
  if (std::fclose(file) != 0 || !written || !RenameOver(temporary, path)) {
    RemoveHostFile(temporary);
    return 0;
  }
  return 1;
}

int HostSetAside(const char* gameName) {
  if (gameName == nullptr) return 0;
  const std::string path = PlacedPath(gameName, "");
  const std::string aside = PlacedPath(gameName, kBadSuffix);
  if (path.empty() || aside.empty()) return 0;
  return RenameOver(path, aside) ? 1 : 0;
}
