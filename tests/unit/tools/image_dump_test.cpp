// SPDX-License-Identifier: GPL-2.0-or-later
// Surface pictures: PPM bytes, PNG structure (chunks, CRCs, stored blocks, Adler-32) and a PNG that
// an independent decoder reads back pixel for pixel.
#include "writers/image_dump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/core/core_test_mode.h"
#include "support/test_support.h"

#ifdef OMBRIX_HAVE_SDL2_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace {

// Each byte is widened before its shift, so a top byte of 0x80 or more cannot run into the sign of
// an int. The caller must make sure four bytes remain; 00 00 01 2C reads as 300.
uint32_t Big32(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
         static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The body leaves out the length and the CRC, which are used up while the chunks are walked.
struct Chunk {
  std::string type;
  std::vector<uint8_t> body;
};

// Walks the chunks after the signature, checking each CRC; fails the test on a broken layout.
std::vector<Chunk> ReadChunks(const std::vector<uint8_t>& png) {
  std::vector<Chunk> chunks;
  size_t at = 8;
  // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each around an empty
  // body. A 13-byte header chunk at 8 therefore puts the next one at 33.
  while (at + 12 <= png.size()) {
    const uint32_t length = Big32(png, at);
    // A length that runs past the file stops the walk before anything is copied. The position then
    // falls short of the end, and the check after the loop reports it.
    if (at + 12 + length > png.size()) break;
    Chunk chunk{std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8),
                std::vector<uint8_t>(png.begin() + static_cast<long>(at) + 8,
                                     png.begin() + static_cast<long>(at + 8 + length))};
    // The CRC covers the type and the body but not the length field, hence the start at 4 and the
    // 4 extra bytes.
    EXPECT_EQ(Big32(png, at + 8 + length), imagedump::Crc32(png.data() + at + 4, length + 4))
        << "CRC of " << chunk.type;
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size()) << "chunks end exactly at the end of the file";
  return chunks;
}

// Undoes the zlib stream of stored blocks, checking the framing and the Adler-32.
std::vector<uint8_t> UnstoreZlib(const std::vector<uint8_t>& z, int* blocks) {
  // Needs at least the two header bytes. Failed expectations do not stop the walk, so the range
  // checks below are what keep its reads inside the stream.
  std::vector<uint8_t> raw;
  *blocks = 0;
  // The first two bytes, read as one big-endian number, must divide by 31: 78 01 in hex is 30721,
  // which is 31 times 991.
  EXPECT_EQ((z[0] << 8 | z[1]) % 31, 0) << "zlib header check";
  EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
  size_t at = 2;
  bool last = false;
  while (!last && at + 5 <= z.size()) {
    // Bit 0 of the block header marks the last block and the next two bits give its kind, 0 for
    // stored.
    last = z[at] & 1;
    EXPECT_EQ(z[at] >> 1 & 3, 0) << "stored block";
    // Block lengths are little-endian, unlike the PNG fields, and are followed by their bitwise
    // complement. Sixteen bits limit a block to 65535 bytes.
    const unsigned length = z[at + 1] | z[at + 2] << 8;
    const unsigned inverse = z[at + 3] | z[at + 4] << 8;
    EXPECT_EQ(length ^ 0xFFFFu, inverse);
    at += 5;
    if (at + length > z.size()) break;
    raw.insert(raw.end(), z.begin() + static_cast<long>(at), z.begin() + static_cast<long>(at + length));
    at += length;
    ++*blocks;
  }
  EXPECT_TRUE(last);
  // After the last block only the four bytes of the checksum may be left. It is big-endian and
  // taken over the unpacked bytes.
  EXPECT_EQ(at + 4, z.size());
  if (at + 4 <= z.size()) {
    EXPECT_EQ(Big32(z, at), imagedump::Adler32(raw.data(), raw.size()));
  }
  return raw;
}

// The channels follow different formulas, so swapped colours, rows or columns show up. Pixel (2,
// 1) is 14, 5, 3; values past 255 wrap, so red at x = 37 is 259 - 256 = 3.
std::vector<uint8_t> Gradient(int width, int height) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgb.insert(rgb.end(), {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y)});
    }
  }
  return rgb;
}

TEST(ImageDumpChecksums, MatchTheirPublishedCheckValues) {
  const std::string nine = "123456789";
  EXPECT_EQ(imagedump::Crc32(reinterpret_cast<const uint8_t*>(nine.data()), nine.size()), 0xCBF43926u);
  EXPECT_EQ(imagedump::Crc32(nullptr, 0), 0u);
  const std::string wiki = "Wikipedia";
  EXPECT_EQ(imagedump::Adler32(reinterpret_cast<const uint8_t*>(wiki.data()), wiki.size()), 0x11E60398u);
  EXPECT_EQ(imagedump::Adler32(nullptr, 0), 1u);
  // Long runs of 0xFF push both Adler sums past the modulus.
  const std::vector<uint8_t> ones(100000, 0xFF);
  // A plain reference that reduces both sums after each byte; an encoder that reduces less often
  // must still agree with it. Both sums stay below 65521, so each fits its 16 bits of the result.
  uint64_t a = 1, b = 0;
  for (uint8_t v : ones) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(imagedump::Adler32(ones.data(), ones.size()), static_cast<uint32_t>(b << 16 | a));
}

TEST(ImageDumpEncoders, RefuseSizesThatDoNotMatchTheBytes) {
  const std::vector<uint8_t> six(6, 1);
  EXPECT_FALSE(imagedump::EncodePpm(2, 1, six).empty());
  EXPECT_FALSE(imagedump::EncodePng(1, 2, six).empty());
  // Six bytes are two pixels. The last pair matters most: -2 times -1 is also 2, so a check of the
  // product alone would accept it.
  const struct {
    int width, height;
  } bad[] = {{3, 1}, {1, 1}, {0, 2}, {2, 0}, {-2, -1}};
  for (const auto& c : bad) {
    EXPECT_TRUE(imagedump::EncodePpm(c.width, c.height, six).empty()) << c.width << " x " << c.height;
    EXPECT_TRUE(imagedump::EncodePng(c.width, c.height, six).empty()) << c.width << " x " << c.height;
  }
}

TEST(ImageDumpPng, IsWellFormedAcrossSeveralStoredBlocks) {
  for (auto [width, height] : {std::pair{1, 1}, {5, 3}, {200, 120}, {640, 480}}) {
    const std::vector<uint8_t> rgb = Gradient(width, height);
    const std::vector<uint8_t> png = imagedump::EncodePng(width, height, rgb);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1A\n", 8), 0);
    const std::vector<Chunk> chunks = ReadChunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].body.empty());
    const std::vector<uint8_t>& ihdr = chunks[0].body;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(Big32(ihdr, 0), static_cast<uint32_t>(width));
    EXPECT_EQ(Big32(ihdr, 4), static_cast<uint32_t>(height));
    // After the two sides come 8 bits per channel, colour type 2 for RGB, and zeros for
    // compression, filter method and no interlacing.
    EXPECT_EQ(std::vector<uint8_t>(ihdr.begin() + 8, ihdr.end()), (std::vector<uint8_t>{8, 2, 0, 0, 0}));
    int blocks = 0;
    const std::vector<uint8_t> raw = UnstoreZlib(chunks[1].body, &blocks);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    ASSERT_EQ(raw.size(), (rowBytes + 1) * static_cast<size_t>(height));
    // Rounded up to whole blocks: 200 x 120 gives 120 rows of 601 bytes, 72120 in all and so 2
    // blocks, while 640 x 480 gives 922080 bytes and 15 blocks.
    EXPECT_EQ(blocks, static_cast<int>((raw.size() + 65534) / 65535)) << width << " x " << height;
    for (int y = 0; y < height; ++y) {
      // Each row is one byte longer than its pixels because its filter type comes first.
      const size_t row = static_cast<size_t>(y) * (rowBytes + 1);
      ASSERT_EQ(raw[row], 0) << "filter of row " << y;
      ASSERT_EQ(std::memcmp(raw.data() + row + 1, rgb.data() + static_cast<size_t>(y) * rowBytes, rowBytes), 0)
          << "row " << y;
    }
  }
}

// A surface of each depth with a pattern; the dumps must ignore the pitch padding and the fourth byte.
class SurfaceDump : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
    // The surface description below names no pixel format, so the depth under test reaches the
    // surface through the display mode.
    ASSERT_EQ(device->SetDisplayMode(64, 48, static_cast<uint32_t>(GetParam())), DD_OK);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = kWidth;
    desc.dwHeight = kHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    ASSERT_EQ(device->CreateSurface(&desc, &surface, nullptr), DD_OK);
    // The fill goes in before the pattern, so padding and any fourth byte keep 0xEE and would
    // spoil the comparison if a dump copied them.
    std::memset(surface->Memory(), 0xEE, static_cast<size_t>(surface->Pitch()) * kHeight);  // padding too
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = surface->Memory() + y * surface->Pitch() + x * surface->BytesPerPixel();
        p[0] = static_cast<uint8_t>(10 * x);       // blue
        p[1] = static_cast<uint8_t>(20 * y);       // green
        p[2] = static_cast<uint8_t>(x + y + 100);  // red
      }
    }
  }
  // GoogleTest runs this even after a failed assertion in the set-up, when either pointer may
  // still be null. The surface goes before the device that made it.
  void TearDown() override {
    if (surface) surface->Release();
    if (device) device->Release();
  }
  // Built from the pattern's formulas rather than read from the surface, with red first where the
  // surface memory has blue first.
  std::vector<uint8_t> ExpectedRgb() const {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        rgb.insert(rgb.end(), {static_cast<uint8_t>(x + y + 100), static_cast<uint8_t>(20 * y),
                               static_cast<uint8_t>(10 * x)});
      }
    }
    return rgb;
  }
  // Seven pixels of three bytes make 21, so a pitch rounded up to a multiple of four has padding
  // for the dumps to skip.
  static constexpr int kWidth = 7;
  static constexpr int kHeight = 5;
  testmode::Scope scope;
  testsupport::ScratchDir dir{false};
  IDirectDraw* device = nullptr;
  IDirectDrawSurface* surface = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Depths, SurfaceDump, testing::Values(24, 32),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

TEST_P(SurfaceDump, PpmHasItsHeaderThenRedGreenBlueRows) {
  ASSERT_TRUE(imagedump::DumpPpm(surface, "shot.ppm"));
  const std::string file = testsupport::ReadFile("shot.ppm");
  const std::string header = "P6\n7 5\n255\n";
  ASSERT_EQ(file.substr(0, header.size()), header);
  const std::vector<uint8_t> expected = ExpectedRgb();
  // Comparing all that follows the header also catches stray bytes at the end.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + static_cast<long>(header.size()), file.end()), expected);
}

TEST_P(SurfaceDump, PngHoldsTheSamePixels) {
  ASSERT_TRUE(imagedump::DumpPng(surface, "shot.png"));
  const std::string file = testsupport::ReadFile("shot.png");
  const std::vector<uint8_t> png(file.begin(), file.end());
  EXPECT_EQ(png, imagedump::EncodePng(kWidth, kHeight, ExpectedRgb()));
  const std::vector<Chunk> chunks = ReadChunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  int blocks = 0;
  const std::vector<uint8_t> raw = UnstoreZlib(chunks[1].body, &blocks);
  std::vector<uint8_t> pixels;
  for (size_t row = 0; row < kHeight; ++row) {
    // Skips the filter byte of each 22-byte row: the pixels of row 2 start at 2 * 22 + 1 = 45.
    const auto first = raw.begin() + static_cast<long>(row * (kWidth * 3 + 1) + 1);
    pixels.insert(pixels.end(), first, first + kWidth * 3);
  }
  EXPECT_EQ(pixels, ExpectedRgb());
}

TEST_P(SurfaceDump, FailsWithoutASurfaceOrAWritablePath) {
  EXPECT_FALSE(imagedump::DumpPpm(nullptr, "none.ppm"));
  EXPECT_FALSE(imagedump::DumpPng(nullptr, "none.png"));
  // The folders do not exist and the dump must fail rather than create them.
  EXPECT_FALSE(imagedump::DumpPpm(surface, "missing/folder/shot.ppm"));
  EXPECT_FALSE(imagedump::DumpPng(surface, "missing/folder/shot.png"));
  EXPECT_TRUE(imagedump::SurfaceRgb(nullptr).empty());
}

#ifdef OMBRIX_HAVE_SDL2_IMAGE
TEST(ImageDumpPeer, SdlImageDecodesOurPngPixelForPixel) {
  // The largest size unpacks to 250 * 901 = 225250 bytes, so the decoder has to cross the borders
  // of four stored blocks.
  for (auto [width, height] : {std::pair{1, 1}, {13, 9}, {300, 250}}) {
    const std::vector<uint8_t> rgb = Gradient(width, height);
    const std::vector<uint8_t> png = imagedump::EncodePng(width, height, rgb);
    SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    // The loader leaves the stream open, so it is closed here. The stream reads straight from the
    // vector, which must outlive it.
    SDL_Surface* decoded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    ASSERT_NE(decoded, nullptr) << IMG_GetError();
    // Conversion puts red, green and blue in memory in the order of the test pixels, whatever
    // format the decoder chose.
    SDL_Surface* plain = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(decoded);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->w, width);
    ASSERT_EQ(plain->h, height);
    for (int y = 0; y < height; ++y) {
      // Rows are found by the surface's pitch, which may exceed three bytes a pixel, and only the
      // pixel bytes are compared.
      const uint8_t* row = static_cast<const uint8_t*>(plain->pixels) + y * plain->pitch;
      ASSERT_EQ(std::memcmp(row, rgb.data() + static_cast<size_t>(y) * width * 3, static_cast<size_t>(width) * 3), 0)
          << width << " x " << height << ", row " << y;
    }
    SDL_FreeSurface(plain);
  }
}
#endif

}  // namespace
