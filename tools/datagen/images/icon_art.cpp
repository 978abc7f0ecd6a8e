// SPDX-License-Identifier: GPL-2.0-or-later
// The icon's layout once, drawn twice: into pixels with the game's own block tiles, and as SVG.
#include "images/icon_art.h"

#include <cmath>
#include <cstdio>

#include "common/image.h"
#include "images/art.h"
#include "writers/bmp_writer.h"
#include "writers/image_dump.h"

namespace datagen {
namespace {

// The layout on a 256-unit square: the tile, and a grid of four by four cells inside it.
constexpr float kUnits = 256.0f;
constexpr float kTileInset = 8.0f;
constexpr float kTileRadius = 40.0f;
// Four cells of 48 units from 32 end at 224, so the grid keeps the same 32-unit margin on both
// sides.
constexpr float kGridOrigin = 32.0f;
constexpr float kCellUnits = 48.0f;
constexpr Rgb kTileTop{34, 44, 82};
constexpr Rgb kTileBottom{8, 10, 22};
// Samples per pixel along each axis: 16 in all, so coverage moves in steps of 1/16.
constexpr int kSupersample = 4;

struct Cell {
  // `colour` is an index for PieceColour and also picks the SVG gradient, so it must stay below
  // kColours.
  int column, row, colour;
};
// A T piece (amber) above the one gap of the rows below it.
constexpr Cell kCells[] = {
    {0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {1, 1, 1},  // the falling piece
    {3, 2, 4},                                   // a block on the stack
    {0, 3, 3}, {2, 3, 2}, {3, 3, 0},             // the bottom row with its gap
};

// How much of the pixel (x, y) of a size x size picture the rounded tile covers, 0..1.
float TileCoverage(int x, int y, int size) {
  const float scale = kUnits / static_cast<float>(size);
  int inside = 0;
  for (int sy = 0; sy < kSupersample; ++sy)
    for (int sx = 0; sx < kSupersample; ++sx) {
      const float u = (x + (sx + 0.5f) / kSupersample) * scale;
      const float v = (y + (sy + 0.5f) / kSupersample) * scale;
      // Distance outside the square shrunk by the radius, measured against the radius.
      const float low = kTileInset + kTileRadius, high = kUnits - kTileInset - kTileRadius;
      // Between `low` (48) and `high` (208) the distance is 0, so along a straight side only one
      // axis counts and the edge falls at 48 - 40 = 8, the inset. Both axes count only near a
      // corner, which gives the rounding.
      const float dx = std::fmax(0.0f, std::fmax(low - u, u - high));
      const float dy = std::fmax(0.0f, std::fmax(low - v, v - high));
      if (dx * dx + dy * dy <= kTileRadius * kTileRadius) ++inside;
    }
  // At size 16 a pixel spans 16 units: halfway down the left side, pixel 0 samples u = 2, 6, 10
  // and 14, two of them inside, giving 0.5.
  return static_cast<float>(inside) / (kSupersample * kSupersample);
}

std::string Hex(Rgb c) {
  // Room for exactly "#rrggbb" and its terminator.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Number(float value) {
  char text[32];
  // %g drops trailing zeros, so 48.0f is written as "48".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

std::vector<uint8_t> MakeIcon(int size) {
  Image img(size, size);
  FillGradient(img, {0, 0, size, size}, kTileTop, kTileBottom);
  const float scale = static_cast<float>(size) / kUnits;
  // The cell is rounded once and then multiplied, so neighbouring blocks meet without gaps or
  // overlaps at any size. At size 24 a cell of 4.5 pixels becomes 5 and the origin 3, so the grid
  // ends at 23, still inside the tile's edge at 23.25.
  const int cell = static_cast<int>(std::lround(kCellUnits * scale));
  const int origin = static_cast<int>(std::lround(kGridOrigin * scale));
  for (const Cell& c : kCells) {
    DrawBlockTile(img, origin + c.column * cell, origin + c.row * cell, PieceColour(c.colour), c.column % 3, cell);
  }
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Rgb p = img.At(x, y);
      const float alpha = TileCoverage(x, y, size);
      // Colour is stored as it is, not multiplied by alpha; the corners keep the gradient's colour
      // and only their alpha falls to 0.
      rgba.insert(rgba.end(), {p.r, p.g, p.b, static_cast<uint8_t>(std::lround(alpha * 255.0f))});
    }
  return rgba;
}

std::string IconSvg() {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  svg += "  <defs>\n";
  svg += "    <linearGradient id=\"tile\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"><stop offset=\"0\" stop-color=\"" +
         Hex(kTileTop) + "\"/><stop offset=\"1\" stop-color=\"" + Hex(kTileBottom) + "\"/></linearGradient>\n";
  // One gradient per piece colour, its id ending in the index the cells refer to below.
  for (int colour = 0; colour < kColours; ++colour) {
    const Rgb base = PieceColour(colour);
    // Lit from the upper left, as the game's tiles are.
    svg += "    <linearGradient id=\"block" + std::to_string(colour) +
           "\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\"><stop offset=\"0\" stop-color=\"" +
           Hex(Mix(base, {255, 255, 255}, 0.35f)) + "\"/><stop offset=\"0.5\" stop-color=\"" + Hex(base) +
           "\"/><stop offset=\"1\" stop-color=\"" + Hex(Scale(base, 0.6f)) + "\"/></linearGradient>\n";
  }
  svg += "  </defs>\n";
  const float side = kUnits - 2 * kTileInset;
  svg += "  <rect x=\"" + Number(kTileInset) + "\" y=\"" + Number(kTileInset) + "\" width=\"" + Number(side) +
         "\" height=\"" + Number(side) + "\" rx=\"" + Number(kTileRadius) + "\" fill=\"url(#tile)\"/>\n";
  for (const Cell& c : kCells) {
    const Rgb base = PieceColour(c.colour);
    const float x = kGridOrigin + c.column * kCellUnits, y = kGridOrigin + c.row * kCellUnits;
    // The stroke straddles the rectangle's edge, 2 units each way, so a 44-unit square set in by 2
    // fills its 48-unit cell exactly.
    svg += "  <rect x=\"" + Number(x + 2) + "\" y=\"" + Number(y + 2) + "\" width=\"" + Number(kCellUnits - 4) +
           "\" height=\"" + Number(kCellUnits - 4) + "\" fill=\"url(#block" + std::to_string(c.colour) +
           ")\" stroke=\"" + Hex(Scale(base, 0.28f)) + "\" stroke-width=\"4\"/>\n";
    // The highlight runs up the left side and along the top. It comes after the rectangle to lie
    // over it, and needs fill "none" or the open path would be filled as a triangle.
    svg += "  <path d=\"M" + Number(x + 4) + " " + Number(y + kCellUnits - 4) + "V" + Number(y + 4) + "H" +
           Number(x + kCellUnits - 4) + "\" fill=\"none\" stroke=\"" + Hex(Mix(base, {255, 255, 255}, 0.55f)) +
           "\" stroke-width=\"3\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

// Stops at the first failure and returns false, leaving the files already written in place. `dir`
// must exist, as fopen creates no directories.
bool WriteIcons(const std::filesystem::path& dir) {
  const auto write = [&dir](const std::string& name, const std::vector<uint8_t>& bytes) {
    // Checked before opening, since "wb" would already have emptied an existing file.
    if (bytes.empty()) return false;
    std::FILE* file = std::fopen((dir / name).string().c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its own result
    // counts too, because buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
  };
  const auto writePng = [&write](int size) {
    return write("ombrix-" + std::to_string(size) + ".png", imagedump::EncodePngRgba(size, size, MakeIcon(size)));
  };
  for (int size : kSmallIconSizes) {
    if (!writePng(size)) return false;
  }
  for (int size : kIconSizes) {
    if (!writePng(size)) return false;
  }
  const std::string svg = IconSvg();
  return write("ombrix.svg", std::vector<uint8_t>(svg.begin(), svg.end())) &&
         write("ombrix.bmp",
               bmpwriter::EncodeBmpRgba(kWindowIconSize, kWindowIconSize, MakeIcon(kWindowIconSize)));
}

}  // namespace datagen
