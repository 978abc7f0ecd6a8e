// SPDX-License-Identifier: GPL-2.0-or-later
// The game's two videos: the intro's title sequence and the looping bomb in the action camera,
// drawn frame by frame and encoded in Cinepak.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace media {

using Frame = std::vector<uint8_t>;  // BGR24, top-down rows

constexpr int kVideoFramesPerSecond = 15;
constexpr int kIntroWidth = 320;   // the game stretches it into its 640 x 200 band
constexpr int kIntroHeight = 100;
constexpr int kIntroFrames = 72;
constexpr int kBombWidth = 128;    // the action camera's window
constexpr int kBombHeight = 120;
constexpr int kBombFrames = 24;    // one loop: the last frame leads into the first

// False with `error` set when the lettering's face cannot be read.
bool MakeIntroFrames(std::vector<Frame>* frames, std::string* error);
bool MakeBombFrames(std::vector<Frame>* frames, std::string* error);

// Writes "data016.avi" (intro) and "data000.avi" (bomb) into `dir`.
bool WriteVideos(const std::string& dir, std::string* error);

}  // namespace media
