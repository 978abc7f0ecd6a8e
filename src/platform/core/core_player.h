// SPDX-License-Identifier: GPL-2.0-or-later
// What the best scores need from the host besides their file (core_kept_files.h): the player's login
// name and today's date.
#pragma once
#include <ctime>
#include <string>

// The login name of the user running the game ("player" in test mode, or when the system has none).
std::string PlayerLoginName();

// Today's local date as "YYYY-MM-DD".
std::string TodayDate();

// The system's own part (core_player_linux.cpp, core_player_windows.cpp): the login name the system
// gives (empty: none; core_host.h hands it out) and the local time of a moment (thread-safe).
std::string SystemLoginName();
bool LocalTime(std::time_t moment, std::tm* local);
