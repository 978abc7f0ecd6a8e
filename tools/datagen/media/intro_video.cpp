// SPDX-License-Identifier: GPL-2.0-or-later
// The intro: over a night-blue sky, coloured blocks fall and stack into the word OMBRIX; the
// smooth lettering then glows up out of the blocks and a shine sweeps across it.
#include <algorithm>
#include <cmath>

#include "media/canvas.h"
#include "media/synth.h"
#include "media/text_mask.h"
#include "media/videos.h"

namespace media {
namespace {

constexpr const char* kTitle = "OMBRIX";
constexpr int kCell = 4;                 // block size in pixels
constexpr int kMaxWordWidth = 272;
constexpr int kMaxWordHeight = 62;
constexpr double kFallFrames = 9.0;
constexpr double kLastLanding = 44.0;    // every block is down by this frame
constexpr double kLetteringFrom = 47.0;  // the smooth letters glow up from here
constexpr double kLetteringFrames = 10.0;
constexpr double kShineFrom = 58.0;
constexpr double kShineFrames = 12.0;
constexpr int kStars = 40;

const Colour kSkyTop{0.02f, 0.02f, 0.10f};
const Colour kSkyBottom{0.10f, 0.04f, 0.22f};
const Colour kLetterTop{1.0f, 0.95f, 0.70f};
const Colour kLetterBottom{1.0f, 0.55f, 0.12f};
const Colour kPalette[] = {{0.15f, 0.80f, 0.95f}, {0.98f, 0.85f, 0.15f}, {0.70f, 0.30f, 0.95f},
                           {0.25f, 0.90f, 0.35f}, {0.95f, 0.25f, 0.25f}, {0.98f, 0.55f, 0.10f}};

struct FallingBlock {
  double x, y;         // where it comes to rest
  double landing;      // the frame it lands in
  Colour colour;
};

struct Star {
  double x, y, phase, brightness;
};

// The largest lettering that fits the band.
bool FitWord(TextMask* mask, std::string* error) {
  const std::string font = LetteringFont();
  if (font.empty()) {
    *error = "no DejaVu Sans Bold face installed for the lettering";
    return false;
  }
  for (int size = 96; size > 8; size -= 2) {
    if (!RenderText(font, kTitle, size, mask, error)) return false;
    if (mask->width <= kMaxWordWidth && mask->height <= kMaxWordHeight) return true;
  }
  *error = "the lettering does not fit the intro";
  return false;
}

size_t LetterAt(const TextMask& word, int x) {
  size_t letter = 0;
  while (letter + 1 < word.letterLeft.size() && word.letterLeft[letter + 1] <= x) ++letter;
  return letter;
}

double Smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// One block for each cell of the grid that the letters mostly cover; lower rows land first, and a
// wave runs from left to right with a little scatter.
std::vector<FallingBlock> StackBlocks(const TextMask& word, int left, int top) {
  std::vector<FallingBlock> blocks;
  synth::Rng rng(0x496E74726Full);
  const int columns = (word.width + kCell - 1) / kCell;
  const int rows = (word.height + kCell - 1) / kCell;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      double ink = 0.0;
      for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) ink += word.At(column * kCell + x, row * kCell + y);
      }
      if (ink < 0.45 * kCell * kCell) continue;
      const double across = static_cast<double>(column) / columns;
      const double up = static_cast<double>(rows - 1 - row) / rows;
      const double landing = 4.0 + kFallFrames + up * 16.0 + across * 10.0 + rng.Uniform() * 4.0;
      const Colour colour = kPalette[LetterAt(word, column * kCell + kCell / 2) % std::size(kPalette)];
      blocks.push_back({left + column * kCell + 0.0, top + row * kCell + 0.0, std::min(landing, kLastLanding), colour});
    }
  }
  return blocks;
}

void DrawSky(Canvas& canvas, const std::vector<Star>& stars, int frame) {
  canvas.VerticalGradient(kSkyTop, kSkyBottom);
  for (const Star& s : stars) {
    const double twinkle = 0.5 + 0.5 * std::sin(s.phase + frame * 0.4);
    canvas.AddLight(static_cast<int>(s.x), static_cast<int>(s.y), {0.8f, 0.85f, 1.0f}, s.brightness * twinkle);
  }
}

void DrawBlocks(Canvas& canvas, const std::vector<FallingBlock>& blocks, int frame, double fade) {
  for (const FallingBlock& b : blocks) {
    const double start = b.landing - kFallFrames;
    if (frame < start) continue;
    const double progress = std::min(1.0, (frame - start) / kFallFrames);
    const double drop = (b.y + kCell + 8.0) * (1.0 - progress * progress);  // falling faster and faster
    const double sinceLanding = frame - b.landing;
    const double flash = sinceLanding >= 0 && sinceLanding < 3 ? 0.5 * (1.0 - sinceLanding / 3.0) : 0.0;
    canvas.Block(b.x, b.y - drop, kCell, Mix(b.colour, {1, 1, 1}, flash), fade);
  }
}

// The smooth letters, lit from above, with a halo behind them and a shine band moving across.
void DrawLettering(Canvas& canvas, const TextMask& word, int left, int top, double strength, double shine) {
  for (int y = -3; y < word.height + 3; ++y) {
    for (int x = -3; x < word.width + 3; ++x) {
      double halo = 0.0;
      for (int d = -2; d <= 2; ++d) halo = std::max({halo, double(word.At(x + d, y)), double(word.At(x, y + d))});
      canvas.AddLight(left + x, top + y, {1.0f, 0.45f, 0.10f}, 0.35 * strength * halo);
      const double ink = word.At(x, y);
      if (ink <= 0.0) continue;
      const double down = static_cast<double>(y) / word.height;
      Colour colour = Mix(kLetterTop, kLetterBottom, down);
      const double band = shine - (x + 0.4 * y) / word.width;  // a slanted band
      colour = Mix(colour, {1, 1, 1}, 0.8 * std::exp(-std::pow(band * 9.0, 2.0)));
      canvas.Blend(left + x, top + y, colour, strength * ink);
    }
  }
}

}  // namespace

bool MakeIntroFrames(std::vector<Frame>* frames, std::string* error) {
  TextMask word;
  if (!FitWord(&word, error)) return false;
  const int left = (kIntroWidth - word.width) / 2;
  const int top = (kIntroHeight - word.height) / 2;
  const std::vector<FallingBlock> blocks = StackBlocks(word, left, top);
  std::vector<Star> stars;
  synth::Rng rng(0x5374617273ull);
  for (int i = 0; i < kStars; ++i) {
    stars.push_back({rng.Uniform() * kIntroWidth, rng.Uniform() * kIntroHeight, rng.Uniform() * synth::kTwoPi,
                     0.2 + 0.5 * rng.Uniform()});
  }
  frames->clear();
  for (int frame = 0; frame < kIntroFrames; ++frame) {
    Canvas canvas(kIntroWidth, kIntroHeight, kSkyTop);
    DrawSky(canvas, stars, frame);
    const double lettering = Smooth((frame - kLetteringFrom) / kLetteringFrames);
    DrawBlocks(canvas, blocks, frame, 1.0 - 0.75 * lettering);
    if (lettering > 0.0) {
      const double shine = -0.3 + 1.8 * std::clamp((frame - kShineFrom) / kShineFrames, 0.0, 1.0);
      DrawLettering(canvas, word, left, top, lettering, frame >= kShineFrom ? shine : -1.0);
    }
    frames->push_back(canvas.ToBgr24());
  }
  return true;
}

}  // namespace media
