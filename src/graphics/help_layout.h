// SPDX-License-Identifier: GPL-2.0-or-later
// Where the help picture lists the game's keys: the data tools paint the column by these numbers and
// the game letters the player's own keys over it.
#pragma once

namespace helplayout {

inline constexpr const char* kPicture = "help.pcx";
// The key column of the game's keys, one row a key: left and right, turn, soft drop, hard drop,
// fire, quit.
inline constexpr int kKeyColumnX = 48;
inline constexpr int kFirstKeyRowY = 108;
inline constexpr int kKeyRowSpacing = 19;
inline constexpr int kKeyColumnChars = 12;  // of the lettering, as wide as the column
inline constexpr int kKeyRows = 6;

}  // namespace helplayout
