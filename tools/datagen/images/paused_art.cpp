// SPDX-License-Identifier: GPL-2.0-or-later
// PAUSED in the game's lettering (DejaVu Sans Bold, a light ramp) with a dark edge, so it reads over
// any dimmed picture, centred in its bitmap on the capitals' height.
#include "images/paused_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/image.h"
#include "common/text.h"
#include "images/screen_words.h"
#include "writers/bmp_writer.h"

namespace datagen {
namespace {

constexpr int kSize = 36;
constexpr float kCapHeight = 0.73f;  // DejaVu capitals as a share of the pixel size
constexpr int kEdge = 2;             // the dark edge's width in pixels
constexpr Rgb kTop{255, 255, 255}, kBottom{206, 216, 236};
constexpr Rgb kEdgeColour{14, 16, 28};

}  // namespace

std::vector<uint8_t> MakePausedWord() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kPausedW) * kPausedH * 4, 0);
  int baseline = 0;
  const Mask glyphs = RenderText(words::kPaused, Face::SansBold, kSize, &baseline);
  if (glyphs.width == 0 || glyphs.width + 2 * kEdge + 4 > kPausedW) return {};
  const Mask edge = Blur(Dilate(Pad(glyphs, kEdge + 2), kEdge), 1);
  const int cap = int(std::lround(kSize * kCapHeight));
  const int capTop = baseline - cap;  // rows from the mask's top to the capitals' top
  const int ox = (kPausedW - glyphs.width) / 2 - (kEdge + 2);
  const int oy = (kPausedH - cap) / 2 - capTop - (kEdge + 2);
  for (int y = 0; y < kPausedH; ++y)
    for (int x = 0; x < kPausedW; ++x) {
      const int mx = x - ox, my = y - oy;
      const float fill = glyphs.At(mx - (kEdge + 2), my - (kEdge + 2));
      const float alpha = std::max(fill, std::min(1.0f, edge.At(mx, my) * 1.5f) * 0.9f);
      const long opacity = std::lround(alpha * 255.0f);
      if (opacity == 0) continue;  // see-through: black, alpha 0
      const float v = std::clamp(float(y - (oy + kEdge + 2 + capTop)) / float(cap), 0.0f, 1.0f);
      const Rgb c = Mix(kEdgeColour, Mix(kTop, kBottom, v), fill / alpha);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kPausedW + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      p[3] = uint8_t(opacity);
    }
  return rgba;
}

int WritePausedWord(const std::filesystem::path& dir) {
  const std::vector<uint8_t> rgba = MakePausedWord();
  if (rgba.empty()) return 0;
  const std::vector<uint8_t> bytes = bmpwriter::EncodeBmpRgba(kPausedW, kPausedH, rgba);
  if (bytes.empty()) return 0;
  std::FILE* file = std::fopen((dir / kPausedFile).string().c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace datagen
