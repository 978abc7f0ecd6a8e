// SPDX-License-Identifier: GPL-2.0-or-later
// The player's Linux part: the login name from the user database and the local time.
#include <pwd.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/core/core_player.h"

std::string SystemLoginName() {
  const passwd* user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_name == nullptr) return {};
  return user->pw_name;
}

bool LocalTime(std::time_t moment, std::tm* local) { return ::localtime_r(&moment, local) != nullptr; }
