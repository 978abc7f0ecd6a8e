// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the options screen: the picture into the secondary surface, the lines in the letters
// picture's glyphs from the back buffer, then the whole screen into the back buffer and onto the
// screen.
#include "graphics/options_screen.h"

#include "graphics/best_scores_draw.h"
#include "graphics/lettering.h"
#include "graphics/surface_ops.h"

using namespace optionslayout;

int ShowOptionsScreen(CDraw& draw, const OptionText (&lines)[kLines], int selected, const std::string& message) {
  constexpr const char* kMethod = "ShowOptionsScreen";
  if (!DecodeQuietly(draw, kSecondary, kPicture, kMethod)) return 0;
  if (!DecodeQuietly(draw, kBackBuffer, kBestScoresLetters, kMethod)) return 0;
  for (int i = 0; i < kLines; ++i) {
    const bool marked = i == selected;
    DrawLetters(draw, marked ? ">" : " ", kLabelX - scoreslayout::kGlyphW - kMarkerGap, LineTop(i), 1, true);
    DrawLetters(draw, lines[i].label.c_str(), kLabelX, LineTop(i), kLabelChars, marked);
    DrawLetters(draw, lines[i].value.c_str(), kValueX, LineTop(i), kValueChars, marked);
  }
  DrawLetters(draw, message.c_str(), kLabelX, kMessageY, kMessageChars, true);
  surfaceops::Copy(draw, kSecondary, kBackBuffer, nullptr, nullptr);
  surfaceops::Copy(draw, kSecondary, kPrimary, nullptr, nullptr);
  return 1;
}
