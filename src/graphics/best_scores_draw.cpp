// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the best-scores table: the picture into the secondary surface, the numbers from the font and
// the dates and names from the letters picture in the back buffer, then all of it onto the screen.
#include "graphics/best_scores_draw.h"

#include <cstdio>
#include <cstring>

#include "common/globals.h"
#include "common/log.h"
#include "graphics/surface_ops.h"

namespace {

using surfaceops::Coord;
using surfaceops::RectAt;

using namespace scoreslayout;

// The decoder's own lines stay out of the log: this screen adds no line unless something fails.
int DecodeQuietly(CDraw& draw, SurfaceId id, const char* fileName) {
  const int32_t logging = GlobalSettings.logging;
  GlobalSettings.logging = 0;
  const int decoded = surfaceops::DecodeInto(draw, id, fileName, 0, 0);
  GlobalSettings.logging = logging;
  if (!decoded) LogPrintf("Error loading pcx : %s from method ShowBestScores", fileName);
  return decoded;
}

// Right-aligned digits of the game's font, onto the secondary surface.
void DrawDigits(CDraw& draw, int value, int x, int y, int places) {
  char digits[16];
  const int count = std::snprintf(digits, sizeof digits, "%d", value);
  for (int i = 0, at = x + (places - count) * kDigitW; i < count; ++i, at += kDigitW) {
    RECT from = RectAt((kDigitW + 1) * (digits[i] - '0') + 1, Coord{kDigitH + 1} * kDigitFontRow + 1, kDigitW, kDigitH);
    RECT to = RectAt(at, y, kDigitW, kDigitH);
    surfaceops::Copy(draw, kFont, kSecondary, &from, &to);
  }
}

// Up to `most` characters of the lettering; a character it does not hold shows as a blank.
void DrawLetters(CDraw& draw, const char* text, int x, int y, int most, bool marked) {
  for (int i = 0; i < most && text[i] != '\0'; ++i) {
    const char* found = std::strchr(kGlyphs, text[i]);
    const int glyph = found != nullptr ? static_cast<int>(found - kGlyphs) : 0;
    const int row = glyph / kGlyphsPerRow + (marked ? kGlyphRowsPerSet : 0);
    RECT from = RectAt(Coord{kGlyphW} * (glyph % kGlyphsPerRow), Coord{kGlyphH} * row, kGlyphW, kGlyphH);
    RECT to = RectAt(x + kGlyphW * i, y, kGlyphW, kGlyphH);
    surfaceops::Copy(draw, kBackBuffer, kSecondary, &from, &to);
  }
}

void DrawEntry(CDraw& draw, const BestScore& entry, int index, bool marked) {
  const int y = kFirstRowY + kRowSpacing * index;
  char rank[8];
  std::snprintf(rank, sizeof rank, "%2d", index + 1);
  if (marked) DrawLetters(draw, ">", kMarkerX, y, 1, true);
  DrawLetters(draw, rank, kRankX, y, 2, marked);
  DrawDigits(draw, entry.score, kScoreX, y, kScoreDigits);
  DrawDigits(draw, entry.level, kLevelX, y, kLevelDigits);
  DrawDigits(draw, entry.rows, kRowsX, y, kRowsDigits);
  DrawLetters(draw, entry.date, kDateX, y, kDateLength, marked);
  DrawLetters(draw, entry.name, kNameX, y, kNameShown, marked);
}

}  // namespace

int ShowBestScores(CDraw& draw, const BestScoreTable& table, int marked) {
  if (!DecodeQuietly(draw, kSecondary, kBestScoresPicture)) return 0;
  if (!DecodeQuietly(draw, kBackBuffer, kBestScoresLetters)) return 0;
  for (int i = 0; i < table.count && i < kBestScoreCount; ++i) DrawEntry(draw, table.entries[i], i, i == marked);
  surfaceops::Copy(draw, kSecondary, kPrimary, nullptr, nullptr);
  return 1;
}
