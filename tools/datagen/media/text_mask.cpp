// SPDX-License-Identifier: GPL-2.0-or-later
// Text into a coverage mask through FreeType.
#include "media/text_mask.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

namespace media {
namespace {

// Finds an installed font and turns one line of text into a cropped mask. RenderText draws glyph
// after glyph on an oversized canvas, moving a pen kept in 64ths of a pixel, then finds the box
// around the ink and copies it out. The mask is written only once ink has been found, so a failed
// call leaves it as it was.
const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
};

// Frees the FreeType handles on every return path. The face must go first, because closing the
// library destroys its faces too.
struct Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

}  // namespace

std::string LetteringFont() {
  for (const char* path : kFontCandidates) {
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

bool RenderText(const std::string& fontPath, const std::string& text, int pixelHeight, TextMask* out,
                std::string* error) {
  Library ft;
  // The order matters: each call needs the handle made by the one before, and the first failure
  // stops the chain.
  if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, fontPath.c_str(), 0, &ft.face) != 0 ||
      FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    *error = "cannot read the font " + fontPath;
    return false;
  }
  // Lay out on a generous canvas, then crop to the ink.
  const int canvasWidth = pixelHeight * static_cast<int>(text.size() + 2);
  const int canvasHeight = pixelHeight * 2;
  // At 40 pixels the canvas is 80 rows high with the baseline at row 60, leaving 20 rows for
  // descenders.
  const int baseline = pixelHeight * 3 / 2;
  std::vector<float> canvas(static_cast<size_t>(canvasWidth) * canvasHeight, 0.0f);
  // Starts half an em in, so ink reaching left of the pen still lands on the canvas.
  long penX = pixelHeight / 2 * 64;
  std::vector<int> letterLeft;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    const FT_UInt glyph = FT_Get_Char_Index(ft.face, ch);
    // Glyph 0 means the first letter or a character the font lacks, and neither is kerned with
    // what follows.
    if (previous && FT_HAS_KERNING(ft.face)) {
      FT_Vector kern;
      FT_Get_Kerning(ft.face, previous, glyph, FT_KERNING_DEFAULT, &kern);
      penX += kern.x;
    }
    if (FT_Load_Glyph(ft.face, glyph, FT_LOAD_RENDER) != 0) {
      *error = "cannot draw a letter of \"" + text + "\"";
      return false;
    }
    const FT_GlyphSlot slot = ft.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int left = static_cast<int>(penX / 64) + slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    // Recorded even for a space, so entries match the bytes of the text one for one.
    letterLeft.push_back(left);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight) continue;
        float& cell = canvas[static_cast<size_t>(y) * canvasWidth + x];
        // Taking the larger value keeps coverage within 1 where neighbouring glyphs overlap.
        cell = std::max(cell, bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
      }
    }
    penX += slot->advance.x;
    previous = glyph;
  }
  // The box starts inside out, so x1 still at -1 after the scan means no ink.
  int x0 = canvasWidth, y0 = canvasHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < canvasHeight; ++y) {
    for (int x = 0; x < canvasWidth; ++x) {
      if (canvas[static_cast<size_t>(y) * canvasWidth + x] <= 0.0f) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) {
    *error = "no ink in \"" + text + "\"";
    return false;
  }
  out->letterLeft.clear();
  // Moves the positions from canvas columns to columns of the cropped mask.
  for (int left : letterLeft) out->letterLeft.push_back(left - x0);
  out->width = x1 - x0 + 1;
  out->height = y1 - y0 + 1;
  out->coverage.assign(static_cast<size_t>(out->width) * out->height, 0.0f);
  for (int y = 0; y < out->height; ++y) {
    std::copy_n(canvas.begin() + static_cast<long>(y + y0) * canvasWidth + x0, out->width,
                out->coverage.begin() + static_cast<long>(y) * out->width);
  }
  return true;
}

}  // namespace media
