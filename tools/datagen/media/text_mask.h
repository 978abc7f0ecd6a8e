// SPDX-License-Identifier: GPL-2.0-or-later
// Lettering for the videos: a line of text drawn by FreeType into a coverage mask.
#pragma once
#include <string>
#include <vector>

namespace media {

struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<float> coverage;  // 0 to 1, rows top-down
  std::vector<int> letterLeft;  // where each letter's ink begins, left to right
  float At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : coverage[static_cast<size_t>(y) * width + x];
  }
};

// The bold sans-serif face the lettering uses, or "" when none is installed.
std::string LetteringFont();

// `text` at `pixelHeight` pixels per em, tightly cropped to its ink. False with `error` set when
// the face cannot be read.
bool RenderText(const std::string& fontPath, const std::string& text, int pixelHeight, TextMask* out,
                std::string* error);

}  // namespace media
