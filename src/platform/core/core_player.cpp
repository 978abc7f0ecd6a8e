// SPDX-License-Identifier: GPL-2.0-or-later
// The player's login name and today's date.
#include "platform/core/core_player.h"

#include <cstdio>
#include <ctime>

#include "platform/core/core_host.h"

namespace {

// Turns the host's login name and clock into text for the scores, each with a fixed fallback.
constexpr const char* kUnknownPlayer = "player";

}  // namespace

std::string PlayerLoginName() {
  const std::string name = host::Installed().loginName();
  return name.empty() ? kUnknownPlayer : name;
}

std::string TodayDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The date needs 11 bytes with its terminator; this text stays when LocalTime fails.
  char text[16] = "1970-01-01";
  if (LocalTime(now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}
