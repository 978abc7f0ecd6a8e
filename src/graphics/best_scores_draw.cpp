// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the best-scores table: the picture into the secondary surface, the numbers from the font and
// the dates and names from the letters picture in the back buffer, then all of it onto the screen.
#include "graphics/best_scores_draw.h"

#include <cstdio>
#include <cstring>

#include "graphics/lettering.h"
#include "graphics/surface_ops.h"

namespace {

using surfaceops::Coord;
using surfaceops::RectAt;

using namespace scoreslayout;

constexpr const char* kMethod = "ShowBestScores";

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
  if (!DecodeQuietly(draw, kSecondary, kBestScoresPicture, kMethod)) return 0;
  if (!DecodeQuietly(draw, kBackBuffer, kBestScoresLetters, kMethod)) return 0;
  for (int i = 0; i < table.count && i < kBestScoreCount; ++i) DrawEntry(draw, table.entries[i], i, i == marked);
  surfaceops::Copy(draw, kSecondary, kPrimary, nullptr, nullptr);
  return 1;
}
