// SPDX-License-Identifier: GPL-2.0-or-later
// The PCX decoder: pixel layout, run-length corner cases, the read buffer's refill, clipping to the
// surface, hostile headers, archive members, and SDL2_image as an independent reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/pcx.h"
#include "unit/logged_fixture.h"
#include "unit/resources/archive_fixture.h"
#include "writers/pcx_writer.h"

#ifdef OMBRIX_HAVE_SDL2_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace {

using pcxwriter::Image;

constexpr uint8_t kUntouched = 0xEE;
constexpr size_t kGuardBytes = 64;

// Surface memory of width x height pixels with a pitch wider than a row, filled with a sentinel and
// followed by guard bytes, so any byte the decoder should not have written shows.
struct Canvas {
  int width, height, bytesPerPixel, pitch;
  std::vector<uint8_t> bytes;
  Canvas(int w, int h, int bpp) : width(w), height(h), bytesPerPixel(bpp), pitch(w * bpp + 5) {
    bytes.assign(static_cast<size_t>(pitch) * h + kGuardBytes, kUntouched);
  }
  bool Decode(const char* name, int x = 0, int y = 0) {
    return DecodePcx(name, x, y, bytes.data(), pitch, bytesPerPixel, width, height);
  }
  uint8_t At(int x, int y, int byte) const { return bytes[static_cast<size_t>(y) * pitch + x * bytesPerPixel + byte]; }
  bool Untouched() const {
    for (uint8_t b : bytes) {
      if (b != kUntouched) return false;
    }
    return true;
  }
};

// Every byte of the canvas: the image's planes (reversed into blue, green, red) where the image lies
// at (x, y), the sentinel everywhere else, the row padding and guard bytes included.
testing::AssertionResult HoldsImage(const Canvas& canvas, const Image& image, int x0 = 0, int y0 = 0) {
  for (size_t i = 0; i < canvas.bytes.size(); ++i) {
    const int y = static_cast<int>(i / canvas.pitch);
    const int inRow = static_cast<int>(i % canvas.pitch);
    const int x = inRow / canvas.bytesPerPixel, byte = inRow % canvas.bytesPerPixel;
    uint8_t expected = kUntouched;
    const int64_t ix = int64_t{x} - x0, iy = int64_t{y} - y0;
    if (y < canvas.height && x < canvas.width && ix >= 0 && iy >= 0 && ix < image.width && iy < image.height &&
        byte < image.planes) {
      expected = image.At(static_cast<int>(ix), static_cast<int>(iy), image.planes - 1 - byte);
    }
    if (canvas.bytes[i] != expected) {
      return testing::AssertionFailure() << "byte " << byte << " of pixel (" << x << ", " << y << ") is "
                                         << int(canvas.bytes[i]) << ", expected " << int(expected);
    }
  }
  return testing::AssertionSuccess();
}

class PcxTest : public LoggedTest {
 protected:
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) { testsupport::WriteFile(Dir() / name, bytes); }
  // A file of the header and the raw data stream given.
  void WriteRaw(const std::string& name, int width, int height, int planes, int bytesPerLine,
                const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file = pcxwriter::Header(width, height, planes, bytesPerLine);
    file.insert(file.end(), data.begin(), data.end());
    Write(name, file);
  }
};

struct RoundTrip {
  const char* name;
  int width, height, planes, bytesPerPixel;
};

class PcxRoundTripTest : public PcxTest, public testing::WithParamInterface<RoundTrip> {};

// Odd widths decode each plane's padding byte and drop it; the fourth byte of a 32-bit pixel and the
// bytes a one-plane image has no plane for keep what they held.
TEST_P(PcxRoundTripTest, WritesExactlyTheImagesPixels) {
  const RoundTrip& c = GetParam();
  const Image image = pcxwriter::Pattern(c.width, c.height, c.planes);
  Write("image.pcx", pcxwriter::Encode(image));
  Canvas canvas(c.width, c.height, c.bytesPerPixel);
  ASSERT_TRUE(canvas.Decode("image.pcx"));
  EXPECT_TRUE(HoldsImage(canvas, image));
  const std::vector<std::string> lines = LinesAfterBanner();
  EXPECT_TRUE(testsupport::ContainsInOrder(lines, {"Started decoding pcx file : image.pcx",
                                                   "Finished decoding pcx file : image.pcx"}));
}

INSTANTIATE_TEST_SUITE_P(Images, PcxRoundTripTest,
                         testing::Values(RoundTrip{"OddWidth24", 5, 3, 3, 3}, RoundTrip{"OddWidth32", 5, 3, 3, 4},
                                         RoundTrip{"EvenWidth32", 8, 4, 3, 4}, RoundTrip{"OnePixel", 1, 1, 3, 3},
                                         RoundTrip{"OnePlane24", 7, 3, 1, 3}, RoundTrip{"OnePlane32", 6, 2, 1, 4},
                                         RoundTrip{"ManyRefills", 301, 40, 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hand-made data streams for a 4 x 1 one-plane image (bytes per line 4) and what they decode to.
struct Stream {
  const char* name;
  std::vector<uint8_t> data;
  std::vector<uint8_t> pixels;  // the four decoded values
};

class PcxStreamTest : public PcxTest, public testing::WithParamInterface<Stream> {};

TEST_P(PcxStreamTest, DecodesTheRunsAsPcxDefinesThem) {
  const Stream& c = GetParam();
  WriteRaw("runs.pcx", 4, 2, 1, 4, c.data);
  Canvas canvas(4, 2, 3);
  ASSERT_TRUE(canvas.Decode("runs.pcx"));
  Image expected{4, 2, 1, c.pixels};
  EXPECT_TRUE(HoldsImage(canvas, expected));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PcxStreamTest,
    testing::Values(
        // Count 0 emits nothing and swallows its value byte.
        Stream{"CountZero", {0xC0, 0x55, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        // A value of 0xC0 or more is stored as a run of one.
        Stream{"HighLiteral", {0xC1, 0xC0, 0xC1, 0xFF, 9, 0xC1, 0xD7, 1, 2, 3, 4}, {0xC0, 0xFF, 9, 0xD7, 1, 2, 3, 4}},
        Stream{"RunThenLiterals", {0xC3, 0x20, 0x21, 0xC4, 0x30}, {0x20, 0x20, 0x20, 0x21, 0x30, 0x30, 0x30, 0x30}},
        // A run that crosses the end of a line is cut there; the next line starts at the next byte.
        Stream{"RunCutAtLineEnd", {0xC6, 0x40, 5, 6, 7, 8}, {0x40, 0x40, 0x40, 0x40, 5, 6, 7, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count byte is the buffer's last byte (data index 2047); its value comes from the refill.
TEST_F(PcxTest, RunStraddlingTheBufferRefillDecodes) {
  constexpr int kWidth = 4100;
  std::vector<uint8_t> data, pixels;
  for (int i = 0; i < 2047; ++i) data.push_back(static_cast<uint8_t>(i % 100));
  pixels = data;
  data.insert(data.end(), {0xC5, 0x77});
  pixels.insert(pixels.end(), 5, 0x77);
  while (pixels.size() < kWidth) {
    data.push_back(static_cast<uint8_t>(pixels.size() % 90));
    pixels.push_back(data.back());
  }
  ASSERT_EQ(data[2047], 0xC5);
  WriteRaw("refill.pcx", kWidth, 1, 1, kWidth, data);
  Canvas canvas(kWidth, 1, 3);
  ASSERT_TRUE(canvas.Decode("refill.pcx"));
  EXPECT_TRUE(HoldsImage(canvas, Image{kWidth, 1, 1, pixels}));
}

TEST_F(PcxTest, PaletteAfterTheImageIsIgnored) {
  const Image image = pcxwriter::Pattern(6, 3, 1);
  std::vector<uint8_t> file = pcxwriter::Encode(image);
  file.push_back(0x0C);
  file.insert(file.end(), 768, 0xAB);
  Write("indexed.pcx", file);
  Canvas canvas(6, 3, 4);
  ASSERT_TRUE(canvas.Decode("indexed.pcx"));
  EXPECT_TRUE(HoldsImage(canvas, image));
}

struct Refusal {
  const char* name;
  bool exists;
  std::vector<uint8_t> bytes;
  std::vector<std::string> lines;
};

class PcxRefusalTest : public PcxTest, public testing::WithParamInterface<Refusal> {};

TEST_P(PcxRefusalTest, FailsWithItsLineAndWritesNothing) {
  const Refusal& c = GetParam();
  if (c.exists) Write("bad.pcx", c.bytes);
  Canvas canvas(4, 4, 4);
  EXPECT_FALSE(canvas.Decode("bad.pcx"));
  EXPECT_TRUE(canvas.Untouched());
  // The file layer's own lines come first; the decoder's are the last ones.
  const std::vector<std::string> lines = LinesAfterBanner();
  ASSERT_GE(lines.size(), c.lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.lines.size()), lines.end()), c.lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Started decoding pcx file : bad.pcx"), c.lines.size() - 1);
}

std::vector<uint8_t> WithFirstByte(uint8_t first) {
  std::vector<uint8_t> file = pcxwriter::Encode(pcxwriter::Pattern(4, 4));
  file[0] = first;
  return file;
}

std::vector<uint8_t> Prefix(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PcxRefusalTest,
    testing::Values(
        Refusal{"Missing", false, {}, {"Error opening pcx file : bad.pcx"}},
        Refusal{"NotPcx", true, WithFirstByte(0x0B), {"Started decoding pcx file : bad.pcx", "Invalid pcx file!!"}},
        Refusal{"ShorterThanHeader",
                true,
                Prefix(WithFirstByte(0x0A), 100),
                {"Started decoding pcx file : bad.pcx", "Invalid pcx file!!"}},
        Refusal{"Empty", true, {}, {"Started decoding pcx file : bad.pcx", "Invalid pcx file!!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that end early or claim sizes the data does not have still finish, inside the surface.
struct Hostile {
  const char* name;
  std::vector<uint8_t> bytes;
};

class PcxHostileTest : public PcxTest, public testing::WithParamInterface<Hostile> {};

TEST_P(PcxHostileTest, CompletesWithinTheSurface) {
  Write("odd.pcx", GetParam().bytes);
  Canvas canvas(9, 7, 3);
  EXPECT_TRUE(canvas.Decode("odd.pcx"));
  for (size_t i = canvas.bytes.size() - kGuardBytes; i < canvas.bytes.size(); ++i) {
    ASSERT_EQ(canvas.bytes[i], kUntouched) << "guard byte " << i << " written";
  }
  for (int y = 0; y < canvas.height; ++y) {
    for (int pad = canvas.width * 3; pad < canvas.pitch; ++pad) {
      ASSERT_EQ(canvas.bytes[static_cast<size_t>(y) * canvas.pitch + pad], kUntouched) << "row " << y << " padding";
    }
  }
  EXPECT_EQ(LinesAfterBanner().back(), "Finished decoding pcx file : odd.pcx");
}

std::vector<uint8_t> Truncated(size_t keep) { return Prefix(pcxwriter::Encode(pcxwriter::Pattern(9, 7)), keep); }

std::vector<uint8_t> HeaderOnly(int width, int height, int planes, int bytesPerLine) {
  std::vector<uint8_t> file = pcxwriter::Header(width, height, planes, bytesPerLine);
  file.insert(file.end(), {0xC5, 0x11, 0x22, 0xFF});
  return file;
}

INSTANTIATE_TEST_SUITE_P(Files, PcxHostileTest,
                         testing::Values(Hostile{"TruncatedData", Truncated(128 + 40)},
                                         Hostile{"HeaderAlone", Truncated(128)},
                                         Hostile{"HugeImage", HeaderOnly(32767, 32767, 3, 32767)},
                                         Hostile{"ManyPlanes", HeaderOnly(9, 7, 255, 10)},
                                         Hostile{"NoPlanes", HeaderOnly(9, 7, 0, 10)},
                                         Hostile{"NegativeBytesPerLine", HeaderOnly(9, 7, 3, -2)},
                                         Hostile{"BytesPerLineBelowWidth", HeaderOnly(9, 7, 3, 2)},
                                         Hostile{"InvertedCorners", HeaderOnly(-5, -5, 3, 10)},
                                         // Gigabytes of output per call if every line were decoded
                                         // through: what lands outside the surface is skipped.
                                         Hostile{"AllPlanesWidestLines", HeaderOnly(32767, 32767, 255, 32767)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Streams whose bytes, once the file is used up and the buffer only repeats, never emit another
// byte: the image can never be completed, so the decode ends with what it wrote so far.
struct Silent {
  const char* name;
  std::vector<uint8_t> data;
  std::vector<uint8_t> firstPixels;  // what the 4 x 1 one-plane image's pixels hold afterwards
};

class PcxSilentStreamTest : public PcxTest, public testing::WithParamInterface<Silent> {};

TEST_P(PcxSilentStreamTest, EndsTheDecodeWithWhatWasWritten) {
  WriteRaw("silent.pcx", 4, 3, 1, 4, GetParam().data);
  Canvas canvas(4, 3, 3);
  ASSERT_TRUE(canvas.Decode("silent.pcx"));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.At(x, 0, 0), GetParam().firstPixels[x]) << "pixel " << x;
  for (int y = 1; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.At(x, y, 0), kUntouched) << "pixel (" << x << ", " << y << ")";
  }
  EXPECT_EQ(LinesAfterBanner().back(), "Finished decoding pcx file : silent.pcx");
}

std::vector<uint8_t> CountZeroPairs(std::vector<uint8_t> start, size_t total) {
  while (start.size() < total) start.insert(start.end(), {0xC0, 0x33});
  start.resize(total);
  return start;
}

std::vector<uint8_t> WithLast(std::vector<uint8_t> bytes, uint8_t last) {
  bytes.push_back(last);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PcxSilentStreamTest,
    testing::Values(
        // A whole buffer of count-0 runs.
        Silent{"CountZeroRuns", CountZeroPairs({}, 2048), {kUntouched, kUntouched, kUntouched, kUntouched}},
        // A literal, then count-0 runs up to a count byte that ends the buffer: on every pass after
        // the first, the literal is that run's value and the runs start one byte later.
        Silent{"CountZeroRunsAcrossTheRefill", WithLast(CountZeroPairs({0x05}, 2047), 0xC0),
               {5, kUntouched, kUntouched, kUntouched}},
        // The same, from a file longer than one buffer.
        Silent{"AfterAFullBlock", CountZeroPairs(CountZeroPairs({0x07}, 2047), 4096),
               {7, kUntouched, kUntouched, kUntouched}}),
    [](const auto& info) { return std::string(info.param.name); });

// The decode as the format defines it, one byte and one emitted byte at a time over the 2048-byte
// buffer: the reference the decoder's run loops, skips and replays are held to.
void ModelDecode(const std::vector<uint8_t>& file, Canvas& canvas, int x0, int y0) {
  const auto word = [&](int at) { return static_cast<int16_t>(file[at] | file[at + 1] << 8); };
  const int width = word(8) - word(4) + 1, height = word(10) - word(6) + 1;
  const int planes = file[65], bytesPerLine = word(66);
  const int64_t lineLength = bytesPerLine > 0 ? int64_t{bytesPerLine} * planes : 0;
  std::vector<uint8_t> buffer(2048, 0);
  size_t next = 128, index = 0;
  const auto refill = [&] {
    const size_t n = std::min<size_t>(2048, file.size() - next);
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(next), file.begin() + static_cast<std::ptrdiff_t>(next + n),
              buffer.begin());
    next += n;
    index = 0;
  };
  const auto take = [&] {
    const uint8_t b = buffer[index++];
    if (index == 2048) refill();
    return b;
  };
  refill();
  for (int64_t row = 0; row < std::min<int64_t>(height, int64_t{canvas.height} - y0); ++row) {
    int64_t decoded = 0, column = 0, plane = planes - 1;
    while (decoded < lineLength) {
      const uint8_t b = take();
      int count = 1;
      uint8_t value = b;
      if (b >= 0xC0) {
        count = b & 0x3F;
        value = take();
      }
      for (int i = 0; i < count && decoded < lineLength; ++i, ++decoded) {
        const int64_t px = x0 + column, py = y0 + row;
        if (column < width && px >= 0 && px < canvas.width && py >= 0 && plane < canvas.bytesPerPixel) {
          canvas.bytes[static_cast<size_t>(py * canvas.pitch + px * canvas.bytesPerPixel + plane)] = value;
        }
        if (++column == bytesPerLine) {
          column = 0;
          --plane;
        }
      }
    }
  }
}

struct Differential {
  const char* name;
  int width, height, planes, bytesPerLine;
  size_t dataBytes;
  int literalPercent;  // of the tokens; the others are runs of 0 to 63
  int surfaceWidth, surfaceHeight, bytesPerPixel, x, y;
};

// Random tokens, with a count byte at the end of every 2048-byte block so that runs straddle refills
// (also on every replay of a buffer once the file is used up).
std::vector<uint8_t> RandomStream(const Differential& c, uint32_t seed) {
  std::vector<uint8_t> data;
  uint32_t state = seed * 2654435761u + 1;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  while (data.size() < c.dataBytes) {
    if (static_cast<int>(next() % 100) < c.literalPercent) {
      data.push_back(static_cast<uint8_t>(next() % 0xC0));
    } else {
      data.push_back(static_cast<uint8_t>(0xC0 | next() % 64));
      data.push_back(static_cast<uint8_t>(next()));
    }
  }
  data.resize(c.dataBytes);
  for (size_t at = 2047; at < data.size(); at += 2048) data[at] = static_cast<uint8_t>(0xC0 | (at / 2048 * 7 + 3) % 64);
  return data;
}

class PcxDifferentialTest : public PcxTest, public testing::WithParamInterface<Differential> {};

TEST_P(PcxDifferentialTest, WritesWhatAByteAtATimeDecodeWrites) {
  const Differential& c = GetParam();
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    std::vector<uint8_t> file = pcxwriter::Header(c.width, c.height, c.planes, c.bytesPerLine);
    const std::vector<uint8_t> data = RandomStream(c, seed);
    file.insert(file.end(), data.begin(), data.end());
    Write("random.pcx", file);
    Canvas decoded(c.surfaceWidth, c.surfaceHeight, c.bytesPerPixel), expected = decoded;
    ASSERT_TRUE(decoded.Decode("random.pcx", c.x, c.y));
    ModelDecode(file, expected, c.x, c.y);
    ASSERT_EQ(decoded.bytes.size(), expected.bytes.size());
    for (size_t i = 0; i < expected.bytes.size(); ++i) {
      ASSERT_EQ(int(decoded.bytes[i]), int(expected.bytes[i]))
          << "seed " << seed << ": byte " << i % decoded.pitch << " of row " << i / decoded.pitch;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PcxDifferentialTest,
    testing::Values(
        Differential{"Mixed32", 37, 9, 3, 38, 60000, 50, 40, 12, 4, 0, 0},
        Differential{"Mixed24Clipped", 37, 9, 3, 38, 60000, 50, 20, 6, 3, -5, -3},
        Differential{"RunsOnly32", 50, 12, 3, 50, 60000, 0, 50, 12, 4, 0, 0},
        Differential{"LiteralsOnly32", 61, 7, 3, 62, 60000, 100, 64, 9, 4, 2, 1},
        Differential{"ReplayOfOneShortBlock", 30, 20, 3, 30, 700, 60, 32, 22, 4, 0, 0},
        Differential{"ReplayAfterSeveralBlocks", 200, 40, 3, 200, 5000, 40, 210, 45, 4, 3, 2},
        Differential{"ManyPlanesReplayed", 20, 6, 255, 300, 3000, 90, 24, 8, 4, 0, 0},
        Differential{"ManyPlanesReplayedRuns", 20, 6, 255, 300, 3000, 30, 24, 8, 3, -3, -2},
        Differential{"ManyPlanesFromAFile", 20, 3, 200, 260, 200000, 70, 16, 5, 4, -2, 0},
        Differential{"FourPlanesInto24", 16, 5, 4, 16, 20000, 50, 16, 5, 3, 0, 0},
        Differential{"OnePlaneWideSurface", 9, 9, 1, 10, 20000, 50, 9, 9, 4, 0, 0},
        Differential{"WidthBeyondTheLine", 40, 6, 3, 10, 20000, 50, 40, 6, 4, 0, 0},
        Differential{"LinesWiderThanTheSurface", 300, 10, 3, 300, 30000, 60, 12, 30, 4, -100, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// An image placed so that it reaches past the surface is clipped to it.
struct Placement {
  const char* name;
  int x, y;
};

class PcxClipTest : public PcxTest, public testing::WithParamInterface<Placement> {};

TEST_P(PcxClipTest, ImageLargerThanItsSurfaceIsClipped) {
  const Image image = pcxwriter::Pattern(10, 8);
  Write("big.pcx", pcxwriter::Encode(image));
  Canvas canvas(6, 5, 4);
  ASSERT_TRUE(canvas.Decode("big.pcx", GetParam().x, GetParam().y));
  EXPECT_TRUE(HoldsImage(canvas, image, GetParam().x, GetParam().y));
}

INSTANTIATE_TEST_SUITE_P(Placements, PcxClipTest,
                         testing::Values(Placement{"AtOrigin", 0, 0}, Placement{"Inside", 3, 2},
                                         Placement{"LeftAndAbove", -4, -3}, Placement{"FarOutside", 50, 50},
                                         Placement{"AtTheLowestLimits", INT32_MIN, INT32_MIN},
                                         Placement{"AtTheHighestLimits", INT32_MAX, INT32_MAX},
                                         Placement{"LowestLeft", INT32_MIN, 1}, Placement{"HighestTop", 1, INT32_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sizes and positions of a member are member-relative, so it decodes as the plain file does.
TEST_F(PcxTest, ArchiveMemberDecodesLikeThePlainFile) {
  const Image image = pcxwriter::Pattern(13, 9, 3, 4);
  const std::string bytes = pcxwriter::AsString(pcxwriter::Encode(image));
  jffixture::ArchiveBuilder archive;
  archive.AddMember("other.pcx", std::string(300, 'x'));
  archive.AddMember("member.pcx", bytes);
  archive.AddMember("after.bin", std::string(5000, '\xC7'));
  testsupport::WriteFile(Dir() / "data" / "vexlin.jf", archive.Build());
  testsupport::WriteFile(Dir() / "plain.pcx", bytes);
  JfOpenArchive("data\\vexlin.jf");
  ASSERT_TRUE(JfEnabled);

  Canvas fromArchive(13, 9, 3), fromPlain(13, 9, 3);
  ASSERT_TRUE(fromArchive.Decode("member.pcx"));
  ASSERT_TRUE(fromPlain.Decode("plain.pcx"));
  EXPECT_TRUE(HoldsImage(fromArchive, image));
  EXPECT_EQ(fromArchive.bytes, fromPlain.bytes);
}

#ifdef OMBRIX_HAVE_SDL2_IMAGE
// SDL2_image reads our fixtures to the same pixels: the writer and the decoder agree with a reader
// that shares neither.
class PcxPeerTest : public PcxTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(PcxPeerTest, SdlImageReadsTheSamePixels) {
  const RoundTrip& c = GetParam();
  const Image image = pcxwriter::Pattern(c.width, c.height, 3, 7);
  const std::vector<uint8_t> file = pcxwriter::Encode(image);
  Write("peer.pcx", file);
  Canvas canvas(c.width, c.height, c.bytesPerPixel);
  ASSERT_TRUE(canvas.Decode("peer.pcx"));

  SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  SDL_Surface* loaded = IMG_LoadPCX_RW(stream);
  SDL_RWclose(stream);
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgb, nullptr);
  ASSERT_EQ(rgb->w, c.width);
  ASSERT_EQ(rgb->h, c.height);
  for (int y = 0; y < c.height; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
    for (int x = 0; x < c.width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {  // red, green, blue; ours are blue, green, red
        ASSERT_EQ(row[3 * x + channel], canvas.At(x, y, 2 - channel))
            << "channel " << channel << " of pixel (" << x << ", " << y << ")";
      }
    }
  }
  SDL_FreeSurface(rgb);
}

INSTANTIATE_TEST_SUITE_P(Images, PcxPeerTest,
                         testing::Values(RoundTrip{"OddWidth", 5, 3, 3, 3}, RoundTrip{"Wide32", 64, 9, 3, 4},
                                         RoundTrip{"Large", 257, 30, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
