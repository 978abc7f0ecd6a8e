// SPDX-License-Identifier: GPL-2.0-or-later
// The help picture into the secondary surface, the player's keys lettered over its key column from
// the letters picture in the back buffer, then all of it onto the screen.
#include "graphics/help_screen.h"

#include "graphics/best_scores_draw.h"
#include "graphics/lettering.h"
#include "graphics/surface_ops.h"

using namespace helplayout;

int ShowHelpWithKeys(CDraw& draw, const std::string (&rows)[kKeyRows]) {
  constexpr const char* kMethod = "ShowHelpWithKeys";
  if (!DecodeQuietly(draw, kSecondary, kPicture, kMethod)) return 0;
  if (!DecodeQuietly(draw, kBackBuffer, kBestScoresLetters, kMethod)) return 0;
  const std::string blank(kKeyColumnChars, ' ');
  for (int row = 0; row < kKeyRows; ++row) {
    if (rows[row].empty()) continue;
    const int y = kFirstKeyRowY + kKeyRowSpacing * row;
    DrawLetters(draw, blank.c_str(), kKeyColumnX, y, kKeyColumnChars, true);  // the picture's own key goes
    DrawLetters(draw, rows[row].c_str(), kKeyColumnX, y, kKeyColumnChars, true);
  }
  surfaceops::Copy(draw, kSecondary, kPrimary, nullptr, nullptr);
  return 1;
}
