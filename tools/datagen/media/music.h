// SPDX-License-Identifier: GPL-2.0-or-later
// The menu and game tunes, composed here and written as ProTracker modules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace media {

// The menu tune (calm) and the game tune (driving) as module bytes; false with `error` set when a
// tune does not fit the format.
bool ComposeMenuTune(std::vector<uint8_t>* out, std::string* error);
bool ComposeGameTune(std::vector<uint8_t>* out, std::string* error);

// Writes "data014.pxd" (menu) and "data015.pxd" (game) into `dir`.
bool WriteMusic(const std::string& dir, std::string* error);

}  // namespace media
