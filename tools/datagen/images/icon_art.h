// SPDX-License-Identifier: GPL-2.0-or-later
// The game's icon: a piece falling towards the gap in a row, on a rounded dark tile, as pixels at
// any size and as a scalable drawing of the same layout.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

// The sizes the desktop's icon theme gets, the smaller ones only Windows' icon carries as well (its
// lists, title bars and taskbar), and the one the window carries.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};
inline constexpr int kSmallIconSizes[] = {16, 24, 32};
inline constexpr int kWindowIconSize = 64;

// size x size red, green, blue, alpha bytes, top row first; see-through outside the tile.
std::vector<uint8_t> MakeIcon(int size);
// The same picture as an SVG document.
std::string IconSvg();

// Writes ombrix-<size>.png for every icon size (the small ones too), ombrix.svg and the window's ombrix.bmp into `dir`.
bool WriteIcons(const std::filesystem::path& dir);

}  // namespace datagen
