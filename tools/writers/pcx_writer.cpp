// SPDX-License-Identifier: GPL-2.0-or-later
// The PCX writer.
#include "writers/pcx_writer.h"

namespace pcxwriter {

// Builds 8-bit images and writes them as PCX bytes. Pattern and Filled make an Image with
// interleaved samples; Encode writes the 128-byte header, then takes each row apart plane by
// plane, pads it to an even length and run-length encodes it. Header and AppendEncoded can also be
// called alone to put a file together in pieces.
Image Pattern(int width, int height, int planes, int seed) {
  Image image{width, height, planes, {}};
  image.samples.resize(static_cast<size_t>(width) * height * planes);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int k = 0; k < planes; ++k) {
        // The sum is cut to its low byte: x 1, y 1, k 2 and seed 0 give 37 + 101 + 134 + 1 = 273,
        // stored as 17.
        image.samples[(static_cast<size_t>(y) * width + x) * planes + k] =
            static_cast<uint8_t>(x * 37 + y * 101 + k * 67 + seed * 13 + (x * y) % 7);
      }
    }
  }
  return image;
}

Image Filled(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  Image image{width, height, 3, {}};
  for (int i = 0; i < width * height; ++i) image.samples.insert(image.samples.end(), {red, green, blue});
  return image;
}

namespace {
void PutWord(std::vector<uint8_t>& header, size_t offset, int value) {
  header[offset] = static_cast<uint8_t>(value & 0xFF);
  header[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
}  // namespace

std::vector<uint8_t> Header(int width, int height, int planes, int bytesPerLine, uint8_t manufacturer) {
  std::vector<uint8_t> header(128, 0);
  header[0] = manufacturer;
  header[1] = 5;  // version
  header[2] = 1;  // run-length encoding
  header[3] = 8;  // bits per pixel and plane
  PutWord(header, 4, 0);
  PutWord(header, 6, 0);
  PutWord(header, 8, width - 1);
  PutWord(header, 10, height - 1);
  PutWord(header, 12, 72);
  PutWord(header, 14, 72);
  header[65] = static_cast<uint8_t>(planes);
  PutWord(header, 66, bytesPerLine);
  PutWord(header, 68, 1);
  return header;
}

// A byte with its top two bits set is read as a count in the low six, so 63 is the longest run and
// a lone C5 must be written C1 C5. Seventy bytes of 05 become FF 05 C7 05.
void AppendEncoded(std::vector<uint8_t>& out, const uint8_t* bytes, size_t count) {
  size_t i = 0;
  while (i < count) {
    size_t run = 1;
    while (i + run < count && run < 63 && bytes[i + run] == bytes[i]) ++run;
    if (run > 1 || bytes[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(bytes[i]);
    i += run;
  }
}

int BytesPerLine(int width) { return width + (width & 1); }

std::vector<uint8_t> Encode(const Image& image) {
  const int bytesPerLine = BytesPerLine(image.width);
  std::vector<uint8_t> file = Header(image.width, image.height, image.planes, bytesPerLine);
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine));
  for (int y = 0; y < image.height; ++y) {
    for (int k = 0; k < image.planes; ++k) {
      // Each plane's line is encoded by its own call, so no run crosses into the next. A width of
      // 5 gets one 0 to make 6.
      for (int x = 0; x < bytesPerLine; ++x) line[x] = x < image.width ? image.At(x, y, k) : 0;
      AppendEncoded(file, line.data(), line.size());
    }
  }
  return file;
}

std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace pcxwriter
