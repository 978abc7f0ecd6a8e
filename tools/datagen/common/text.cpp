// SPDX-License-Identifier: GPL-2.0-or-later
// FreeType rendering: one library and five faces for the life of the generator.
#include "common/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <vector>

namespace datagen {

namespace {

// Turns UTF-8 strings into coverage masks with FreeType. FaceFor loads the shared faces on first
// use, and Walk then steps through a string's glyphs, handing each rendered one to a callback.
// Measuring and drawing use the same walk, so their pen positions agree. Walk sets the pixel size
// every time because a face keeps the size of its last user.
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";
// FaceFor indexes by the value of the Face enum, so the order here must follow it, and kFaceCount
// must match.
const char* const kFaceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed-Bold.ttf",
                                  "DejaVuSerif-Bold.ttf", "DejaVuSansMono-Bold.ttf"};
constexpr int kFaceCount = 5;

FT_Library library = nullptr;
FT_Face faces[kFaceCount] = {};

FT_Face FaceFor(Face face) {
  if (!library && !LoadFaces()) return nullptr;
  return faces[static_cast<int>(face)];
}

// Decodes one code point of UTF-8 at `i` and advances past it.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const uint8_t c = static_cast<uint8_t>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many bytes follow, and the mask below drops its length bits: C3 A9
  // gives 3, then 3 * 64 + 0x29 = 0xE9. A string that ends early yields the bits read so far.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  uint32_t cp = c & (0x3F >> extra);
  while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  return cp;
}

struct Layout {
  int width = 0, ascent = 0, descent = 0;
};

// Walks the glyphs, pen positions in whole pixels with kerning; calls `draw` for each rendered glyph.
template <typename Draw>
Layout Walk(FT_Face f, const std::string& text, int pixelSize, Draw draw) {
  FT_Set_Pixel_Sizes(f, 0, pixelSize);
  Layout layout;
  // FreeType measures in 1/64 pixel, hence the shifts by 6. Its descender is negative below the
  // baseline, so the sign is turned to get a row count.
  layout.ascent = int(f->size->metrics.ascender >> 6);
  layout.descent = int(-(f->size->metrics.descender >> 6));
  long pen = 0;
  FT_UInt previous = 0;
  for (size_t i = 0; i < text.size();) {
    const FT_UInt glyph = FT_Get_Char_Index(f, NextCodePoint(text, i));
    // Glyph 0 means the start of the text or a character the face lacks; neither is kerned.
    if (previous && glyph && FT_HAS_KERNING(f)) {
      FT_Vector k;
      FT_Get_Kerning(f, previous, glyph, FT_KERNING_DEFAULT, &k);
      pen += k.x;
    }
    if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT) == 0 && FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      // The pen keeps its fractions and only the drawing position is rounded, so rounding errors
      // do not add up along the line.
      draw(f->glyph, int((pen + 32) >> 6));
      pen += f->glyph->advance.x;
    }
    previous = glyph;
  }
  // Rounds up, so a pen at 10 1/64 pixels gives a width of 11.
  layout.width = int((pen + 63) >> 6);
  return layout;
}

}  // namespace

int LoadFaces() {
  if (library) return 1;
  if (FT_Init_FreeType(&library) != 0) return 0;
  for (int i = 0; i < kFaceCount; ++i) {
    const std::string path = std::string(kFontDir) + kFaceFiles[i];
    if (FT_New_Face(library, path.c_str(), 0, &faces[i]) != 0) {
      std::fprintf(stderr, "datagen_images: cannot load font %s\n", path.c_str());
      return 0;
    }
  }
  return 1;
}

int TextWidth(const std::string& text, Face face, int pixelSize) {
  FT_Face f = FaceFor(face);
  if (!f) return 0;
  return Walk(f, text, pixelSize, [](FT_GlyphSlot, int) {}).width;
}

Mask RenderText(const std::string& text, Face face, int pixelSize, int* baseline) {
  FT_Face f = FaceFor(face);
  if (!f) return {};
  // The first walk draws nothing; it finds the size the mask needs before the second one fills it.
  const Layout layout = Walk(f, text, pixelSize, [](FT_GlyphSlot, int) {});
  // A pixel of room either side: glyphs may overhang their advance.
  constexpr int kSide = 2;
  Mask m(layout.width + 2 * kSide, layout.ascent + layout.descent);
  Walk(f, text, pixelSize, [&](FT_GlyphSlot g, int penX) {
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        const int x = kSide + penX + g->bitmap_left + int(col);
        // bitmap_top counts upwards from the baseline while rows count down: with an ascent of 20
        // and a top of 15, the glyph starts at row 5.
        const int y = layout.ascent - g->bitmap_top + int(row);
        if (x < 0 || y < 0 || x >= m.width || y >= m.height) continue;
        const float v = bm.buffer[row * bm.pitch + col] / 255.0f;
        // Neighbouring glyph boxes may overlap; keeping the larger value stops the empty part of
        // one from erasing the other.
        m.Ref(x, y) = std::max(m.Ref(x, y), v);
      }
  });
  if (baseline) *baseline = layout.ascent;
  return m;
}

}  // namespace datagen
