// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures decoded quietly and words laid in the letters picture's glyphs.
#include "graphics/lettering.h"

#include <cstring>

#include "common/globals.h"
#include "common/log.h"
#include "graphics/best_scores_layout.h"
#include "graphics/surface_ops.h"

using surfaceops::Coord;
using surfaceops::RectAt;
using namespace scoreslayout;

int DecodeQuietly(CDraw& draw, SurfaceId id, const char* fileName, const char* method) {
  const int32_t logging = GlobalSettings.logging;
  GlobalSettings.logging = 0;
  const int decoded = surfaceops::DecodeInto(draw, id, fileName, 0, 0);
  // Put back before the failure line below, so that line is logged under the caller's own setting
  // and not the temporary 0.
  GlobalSettings.logging = logging;
  if (!decoded) LogPrintf("Error loading pcx : %s from method %s", fileName, method);
  return decoded;
}

void DrawLetters(CDraw& draw, const char* text, int x, int y, int most, bool marked) {
  for (int i = 0; i < most && text[i] != '\0'; ++i) {
    const char* found = std::strchr(kGlyphs, text[i]);
    const int glyph = found != nullptr ? static_cast<int>(found - kGlyphs) : 0;
    // The marked set sits kGlyphRowsPerSet rows below the plain one; glyph kGlyphsPerRow + 2, for
    // example, is column 2 of row 1, or of row 1 + kGlyphRowsPerSet when marked.
    const int row = glyph / kGlyphsPerRow + (marked ? kGlyphRowsPerSet : 0);
    RECT from = RectAt(Coord{kGlyphW} * (glyph % kGlyphsPerRow), Coord{kGlyphH} * row, kGlyphW, kGlyphH);
    RECT to = RectAt(x + kGlyphW * i, y, kGlyphW, kGlyphH);
    // Copied without a transparent key, so each cell replaces what was under it; ShowHelpWithKeys
    // relies on this to wipe a key with blanks.
    surfaceops::Copy(draw, kBackBuffer, kSecondary, &from, &to);
  }
}
