// SPDX-License-Identifier: GPL-2.0-or-later
// The player's Windows part: the user's name as Windows gives it and the local time.
#include <windows.h>

#include <ctime>
#include <cstdlib>
#include <string>

#include "platform/core/core_files_internal.h"
#include "platform/core/core_player.h"

namespace {

constexpr DWORD kLongestName = 257;  // UNLEN + 1

}  // namespace

// GetUserNameW, else the USERNAME the system sets for every session.
std::string SystemLoginName() {
  wchar_t name[kLongestName];
  DWORD length = kLongestName;
  if (GetUserNameW(name, &length) && length > 1) {
    return files::internal::Utf8(std::filesystem::path(std::wstring(name, length - 1)));
  }
  const char* variable = std::getenv("USERNAME");
  return variable != nullptr ? variable : "";
}

bool LocalTime(std::time_t moment, std::tm* local) { return localtime_s(local, &moment) == 0; }
