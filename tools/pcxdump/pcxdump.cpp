// SPDX-License-Identifier: GPL-2.0-or-later
// pcxdump: decodes a PCX file with the game's own decoder and writes it as a binary PPM or a PNG.
//   pcxdump IN.pcx OUT.ppm|OUT.png [--bpp 3|4]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/core_files.h"
#include "resources/game_file.h"
#include "resources/pcx.h"
#include "writers/image_dump.h"

namespace {

constexpr int kHeaderSize = 128;
constexpr uint8_t kManufacturer = 0x0A;
constexpr int kPixelGap = 2;  // a pitch wider than a row, as the display's surfaces have
constexpr int kMaxSide = 8192;

struct Options {
  const char* input = nullptr;
  const char* output = nullptr;
  int bytesPerPixel = 3;
};

int Usage() {
  std::fprintf(stderr, "usage: pcxdump IN.pcx OUT.ppm|OUT.png [--bpp 3|4]\n");
  return 2;
}

// The flag may stand before, between or after the two paths. Text that atoi cannot read gives 0,
// which the range test refuses like any other depth.
bool ParseOptions(int argc, char** argv, Options* options) {
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--bpp") == 0 && i + 1 < argc) {
      options->bytesPerPixel = std::atoi(argv[++i]);
      if (options->bytesPerPixel != 3 && options->bytesPerPixel != 4) return false;
    } else if (positional == 0) {
      options->input = argv[i];
      ++positional;
    } else if (positional == 1) {
      options->output = argv[i];
      ++positional;
    } else {
      return false;
    }
  }
  return positional == 2;
}

// The length test comes first because size() - n would wrap around for a text shorter than the
// suffix. Case counts, so ".PNG" does not match ".png".
bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Low byte first, then read as signed: the bytes FF FF give -1, so a corner may lie left of or
// above the origin.
int16_t Word(const uint8_t* header, int offset) {
  return static_cast<int16_t>(header[offset] | (header[offset + 1] << 8));
}

// The image size from the header, with the decoder's own failure line when the file is refused.
bool ReadSize(const char* name, int* width, int* height) {
  GameFile file = GameFileOpen(name, "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "Error opening pcx file : %s\n", name);
    return false;
  }
  uint8_t header[kHeaderSize] = {};
  // With an item size of 1 the result counts bytes, so a file shorter than the header is told
  // apart from a whole one.
  const size_t read = GameFileRead(header, 1, kHeaderSize, file);
  GameFileClose(file);
  if (read != kHeaderSize || header[0] != kManufacturer) {
    std::fprintf(stderr, "Invalid pcx file!!\n");
    return false;
  }
  *width = Word(header, 8) - Word(header, 4) + 1;
  *height = Word(header, 10) - Word(header, 6) + 1;
  // Corners are inclusive: 0 and 639 make a width of 640, and reversed corners give 0 or less. The
  // upper limit bounds the surface main allocates: at 4 bytes a pixel the pitch is at most 32770,
  // about 268 million bytes in all.
  if (*width <= 0 || *height <= 0 || *width > kMaxSide || *height > kMaxSide) {
    std::fprintf(stderr, "pcxdump: %s holds an image of %d x %d pixels\n", name, *width, *height);
    return false;
  }
  return true;
}

// Blue, green, red[, unused] pixels as red, green, blue bytes.
std::vector<uint8_t> ToRgb(const std::vector<uint8_t>& surface, int width, int height, int pitch, int bytesPerPixel) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // Rows start a pitch apart, not a row's bytes apart: at width 2 and 3 bytes a pixel the pixels
    // fill 6 bytes, but the next row begins at byte 8.
    const uint8_t* pixel = surface.data() + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < width; ++x, pixel += bytesPerPixel) rgb.insert(rgb.end(), {pixel[2], pixel[1], pixel[0]});
  }
  return rgb;
}

}  // namespace

// Returns 2 for a bad command line, 1 when reading, decoding or writing fails, and 0 on success.
// The output is opened only after decoding and encoding, so a refused input leaves an existing
// output file untouched.
int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage();
  const std::string output = options.output;
  const bool png = EndsWith(output, ".png");
  if (!png && !EndsWith(output, ".ppm")) return Usage();

  int width = 0, height = 0;
  if (!ReadSize(options.input, &width, &height)) return 1;
  const int pitch = width * options.bytesPerPixel + kPixelGap;
  // The header's size must be known before this allocation, since DecodePcx fills a buffer the
  // caller provides. Pixels it leaves unwritten stay black.
  std::vector<uint8_t> surface(static_cast<size_t>(pitch) * height, 0);
  if (!DecodePcx(options.input, 0, 0, surface.data(), pitch, options.bytesPerPixel, width, height)) {
    std::fprintf(stderr, "Invalid pcx file!!\n");
    return 1;
  }
  const std::vector<uint8_t> rgb = ToRgb(surface, width, height, pitch, options.bytesPerPixel);
  const std::vector<uint8_t> encoded =
      png ? imagedump::EncodePng(width, height, rgb) : imagedump::EncodePpm(width, height, rgb);
  std::FILE* out = OpenHostFile(options.output, "wb");  // a wide name on Windows
  if (out == nullptr || std::fwrite(encoded.data(), 1, encoded.size(), out) != encoded.size()) {
    std::fprintf(stderr, "pcxdump: cannot write %s\n", options.output);
    if (out != nullptr) std::fclose(out);
    return 1;
  }
  std::fclose(out);
  return 0;
}
