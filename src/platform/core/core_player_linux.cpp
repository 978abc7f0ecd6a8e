// SPDX-License-Identifier: GPL-2.0-or-later
// The best scores' Linux part: the login name from the user database, fsync, and rename(2), which
// replaces its target at once.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/core/core_player.h"

std::string SystemLoginName() {
  const passwd* user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_name == nullptr) return {};
  return user->pw_name;
}

bool LocalTime(std::time_t moment, std::tm* local) { return ::localtime_r(&moment, local) != nullptr; }

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }

bool RenameOver(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

void RemoveHostFile(const std::string& path) { ::unlink(path.c_str()); }
