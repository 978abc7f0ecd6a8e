// SPDX-License-Identifier: GPL-2.0-or-later
// What the best scores need from the host: the player's login name, today's date, and replacing or
// setting aside one of the player's files without ever leaving half a file behind.
#pragma once
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <string>

// The login name of the user running the game ("player" in test mode, or when the system has none).
std::string PlayerLoginName();

// Today's local date as "YYYY-MM-DD".
std::string TodayDate();

// Writes `size` bytes as the game file `gameName` (placed as HostWritePath places it): into a ".new"
// file beside it, flushed to the disk, then renamed over the old one, so a crash or a full disk
// leaves the old file whole. Makes the player's folder first. 1 on success, 0 otherwise (the old
// file is then as it was).
int HostReplaceFile(const char* gameName, const char* bytes, size_t size);

// Renames the game file to the same name with ".bad" added, replacing an older one; 1 on success.
int HostSetAside(const char* gameName);

// The system's own part (core_player_linux.cpp, core_player_windows.cpp): the login name the system
// gives (empty: none; core_host.h hands it out), the local time of a moment (thread-safe), a written
// file flushed through to the disk, and a file (UTF-8 paths) renamed over another, replacing it at
// once, or removed.
std::string SystemLoginName();
bool LocalTime(std::time_t moment, std::tm* local);
bool FlushToDisk(std::FILE* file);
bool RenameOver(const std::string& from, const std::string& to);
void RemoveHostFile(const std::string& path);
