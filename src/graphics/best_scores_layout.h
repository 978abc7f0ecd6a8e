// SPDX-License-Identifier: GPL-2.0-or-later
// Where the best-scores screen puts its table, and the lettering picture's layout: the game draws by
// these and the data tools paint the picture and the letters by them, so the two always meet.
#pragma once

namespace scoreslayout {

// The lettering's characters, in the order the letters picture holds them: kGlyphsPerRow a row,
// the plain set in the first kGlyphRowsPerSet rows and the marked entry's set in the next ones.
// The options screen uses them too, with the signs after the letters.
inline constexpr char kGlyphs[] = " -._>0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz:/()+!,'|";
inline constexpr int kGlyphW = 10, kGlyphH = 19, kGlyphsPerRow = 40, kGlyphRowsPerSet = 2;

// The table's rows: the first one's top and the step down to the next.
inline constexpr int kFirstRowY = 146;
inline constexpr int kRowSpacing = 29;

// The columns' left edges; numbers are right-aligned in their digit places of the game's font (its
// row kDigitFontRow), each place showing the font's blank where no digit stands, as on the game
// screen; letters take one glyph width each.
inline constexpr int kDigitFontRow = 0;
inline constexpr int kMarkerX = 42;
inline constexpr int kRankX = 56;
inline constexpr int kScoreX = 86;
inline constexpr int kScoreDigits = 9;
inline constexpr int kLevelX = 240;
inline constexpr int kLevelDigits = 2;
inline constexpr int kRowsX = 300;
inline constexpr int kRowsDigits = 4;
inline constexpr int kDateX = 380;
inline constexpr int kNameX = 500;
inline constexpr int kNameShown = 8;  // what fits before the panel's edge

// The number columns: left edge and digit places.
struct NumberColumn {
  int x;
  int digits;
};
inline constexpr NumberColumn kNumberColumns[] = {{kScoreX, kScoreDigits}, {kLevelX, kLevelDigits}, {kRowsX, kRowsDigits}};

}  // namespace scoreslayout
