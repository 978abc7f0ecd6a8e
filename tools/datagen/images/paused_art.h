// SPDX-License-Identifier: GPL-2.0-or-later
// The word a paused game lays over its dimmed picture, a bitmap with alpha beside the window's icon.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datagen {

inline constexpr int kPausedW = 192, kPausedH = 48;
inline constexpr const char kPausedFile[] = "paused.bmp";

// kPausedW x kPausedH red, green, blue, alpha bytes, top row first: white lettering with a dark
// edge; every see-through pixel is black with alpha 0 and no pixel that shows is pure black, so a
// colour key of black cuts out the same shape as the alpha.
std::vector<uint8_t> MakePausedWord();

// Writes paused.bmp into `dir`; 1 on success, 0 on failure.
int WritePausedWord(const std::filesystem::path& dir);

}  // namespace datagen
