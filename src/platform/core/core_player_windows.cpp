// SPDX-License-Identifier: GPL-2.0-or-later
// The best scores' Windows part: the user's name as Windows gives it, a flush through to the disk,
// and a rename that replaces an existing file (the C library's rename refuses to there).
#include <windows.h>
#include <io.h>

#include <cstdio>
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

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && _commit(_fileno(file)) == 0; }

bool RenameOver(const std::string& from, const std::string& to) {
  return MoveFileExW(files::internal::FsPath(from).c_str(), files::internal::FsPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveHostFile(const std::string& path) { DeleteFileW(files::internal::FsPath(path).c_str()); }
