// SPDX-License-Identifier: GPL-2.0-or-later
// Where the options screen puts its lines: the game draws them by these numbers over the picture
// the data tools paint by the same ones.
#pragma once

namespace optionslayout {

inline constexpr const char* kPicture = "options.pcx";
inline constexpr int kLines = 14;
inline constexpr int kFirstLineY = 92;
inline constexpr int kLineSpacing = 23;
inline constexpr int kLineHeight = 19;   // the lettering's height
inline constexpr int kLabelX = 60;
inline constexpr int kMarkerGap = 4;    // between the chosen line's marker and its label
inline constexpr int kValueX = 300;
inline constexpr int kLabelChars = 24;
inline constexpr int kValueChars = 29;
inline constexpr int kMessageY = 424;    // one line under the others for what just happened
inline constexpr int kMessageChars = 54;
// The panel behind the lines, flat in the lettering's ground so the letters need no see-through edges.
inline constexpr int kPanelX = 40, kPanelY = 76, kPanelW = 560, kPanelH = 376;

inline constexpr int LineTop(int line) { return kFirstLineY + kLineSpacing * line; }

}  // namespace optionslayout
