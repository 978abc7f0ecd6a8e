// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of surfaces: PPM as it is, PNG with stored (uncompressed) deflate blocks in zlib framing.
#include "writers/image_dump.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "platform/display/display.h"
#include "writers/file_bytes.h"

namespace imagedump {
namespace {

// Turns surface pixels or plain RGB and RGBA bytes into PPM or PNG data in memory, and writes it
// to a file on request. SurfaceRgb copies a surface into tightly packed rows, an encoder checks
// the sizes and adds the format's framing, and WriteAll hands the result to the file writer. Both
// PNG encoders share EncodePngOf, which puts the rows into a zlib stream and the stream into a
// chunk. An encoder that refuses its input returns no bytes, which the Dump functions report as
// false.
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kMaxStoredBlock = 65535;  // a stored deflate block's length field is 16 bits
constexpr uint32_t kAdlerModulus = 65521;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kColourTypeRgba = 6;

bool SizesMatch(int width, int height, const std::vector<uint8_t>& pixels, size_t channels = 3) {
  return width > 0 && height > 0 &&
         pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * channels;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the body alone, while the CRC covers type and body, so typeAt is taken after
// the length is written. The CRC is computed before PutBig32 appends anything, so the pointer into
// out is still valid while it is read.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
  PutBig32(out, static_cast<uint32_t>(body.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutBig32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// Rows each led by filter type 0, cut into stored deflate blocks, in a zlib stream.
std::vector<uint8_t> ZlibStored(int width, int height, const std::vector<uint8_t>& rgb, size_t channels) {
  const size_t rowBytes = static_cast<size_t>(width) * channels;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32K window, no dictionary, fastest
  // 70000 bytes become two blocks, 65535 and 4465. raw is not empty here, as EncodePngOf refuses a
  // side of 0, so there is a block to mark as last.
  for (size_t at = 0; at < raw.size(); at += kMaxStoredBlock) {
    const size_t length = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    // A stored block starts with a last-block bit and two type bits of 0, padded to a full byte.
    // Then come the length and its complement, low byte first: 4465 is 0x1171, written 71 11 8E
    // EE.
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(~length));
    out.push_back(static_cast<uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  // Taken over the rows with their filter bytes, not over the block headers.
  PutBig32(out, Adler32(raw.data(), raw.size()));
  return out;
}

std::vector<uint8_t> EncodePngOf(int width, int height, const std::vector<uint8_t>& pixels, size_t channels,
                                 uint8_t colourType) {
  if (!SizesMatch(width, height, pixels, channels)) return {};
  std::vector<uint8_t> out(std::begin(kPngSignature), std::end(kPngSignature));
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(width));
  PutBig32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, colourType, 0, 0, 0});  // 8 bits, deflate, standard filters, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", ZlibStored(width, height, pixels, channels));
  PutChunk(out, "IEND", {});
  return out;
}

// Empty bytes mean the encoder refused, so WriteFileBytes is not called and a file already at the
// path stays as it was.
bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  return !bytes.empty() && WriteFileBytes(path, bytes);
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size) {
  // Built on the first call and kept. Entry n holds the result of eight bitwise steps on the byte
  // n, so the loop below can take a whole byte at a time.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Reducing after each byte keeps both sums below 65521, so each fits its 16-bit half. No data
// gives 1; the single byte 97 gives a = b = 98, so 0x00620062.
uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  return b << 16 | a;
}

std::vector<uint8_t> SurfaceRgb(const IDirectDrawSurface* surface) {
  std::vector<uint8_t> rgb;
  if (surface == nullptr) return rgb;
  const int bytesPerPixel = surface->BytesPerPixel();
  rgb.reserve(static_cast<size_t>(surface->Width()) * static_cast<size_t>(surface->Height()) * 3u);
  for (int y = 0; y < surface->Height(); ++y) {
    // Rows are found by Pitch, since a row in memory can be longer than its pixels; the result has
    // no such gaps.
    const uint8_t* row = surface->Memory() + static_cast<std::ptrdiff_t>(y) * surface->Pitch();
    for (int x = 0; x < surface->Width(); ++x) {
      const uint8_t* pixel = row + x * bytesPerPixel;  // blue, green, red
      rgb.insert(rgb.end(), {pixel[2], pixel[1], pixel[0]});
    }
  }
  return rgb;
}

std::vector<uint8_t> EncodePpm(int width, int height, const std::vector<uint8_t>& rgb) {
  if (!SizesMatch(width, height, rgb)) return {};
  const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), rgb.begin(), rgb.end());
  return out;
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  return EncodePngOf(width, height, rgb, 3, kColourTypeRgb);
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
  return EncodePngOf(width, height, rgba, 4, kColourTypeRgba);
}

bool DumpPpm(const IDirectDrawSurface* surface, const std::string& path) {
  if (surface == nullptr) return false;
  return WriteAll(path, EncodePpm(surface->Width(), surface->Height(), SurfaceRgb(surface)));
}

bool DumpPng(const IDirectDrawSurface* surface, const std::string& path) {
  if (surface == nullptr) return false;
  return WriteAll(path, EncodePng(surface->Width(), surface->Height(), SurfaceRgb(surface)));
}

}  // namespace imagedump
