// SPDX-License-Identifier: GPL-2.0-or-later
// The AVI writer, the AVI file service, the decompressor, the timers and the critical section.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/video/vfw_avi_header.h"
#include "support/test_support.h"
#include "unit/video_fixture.h"

using namespace videofixture;

namespace {

// The sizes are multiples of 4 because the Video 1 and Cinepak encoders refuse others (see
// BadArgumentsWriteNoFile). They put the quadrant centres at x = 4 and 12, y = 3 and 9.
constexpr int kW = 16, kH = 12, kFrames = 5, kFps = 15;

// Open stream and decompressor for one file, decoding into a bottom-up DIB of the given depth.
class Decoding {
 public:
  // When the open fails the constructor returns at once, leaving input empty and decompressor
  // null. Tests therefore check stream or decompressor before they go on to the format or a
  // decode.
  Decoding(const std::string& gameName, int bits) {
    if (AVIStreamOpenFromFileA(&stream, gameName.c_str(), streamtypeVIDEO, 0, 0, nullptr) != AVIERR_OK) return;
    int32_t size = 0;
    // Asked with a null buffer, the call reports the format's size. It can exceed a plain
    // BITMAPINFOHEADER: a palette file gives 40 + 16 bytes, its colour table included.
    AVIStreamReadFormat(stream, 0, nullptr, &size);
    input.resize(static_cast<size_t>(size));
    AVIStreamReadFormat(stream, 0, input.data(), &size);
    AVIStreamInfoA(stream, &info, sizeof info);
    const auto* in = Input();
    // Width, height and planes carry over from the stream; the fields that differ for the output
    // are overwritten below.
    output.info = *in;
    // The size spans the whole V4 header, so the masks that follow the basic header count as part
    // of the output format.
    output.info.biSize = sizeof output;
    output.info.biBitCount = static_cast<uint16_t>(bits);
    // 32-bit output has to come with masks, since ICLocate finds no decompressor for 32-bit
    // BI_RGB; 24-bit output needs none.
    output.info.biCompression = bits == 24 ? BI_RGB : BI_BITFIELDS;
    // Blue takes the lowest byte, so a pixel lies in memory as B, G, R, the order At reads back
    // for both depths.
    output.bV4RedMask = 0xFF0000;
    output.bV4GreenMask = 0xFF00;
    output.bV4BlueMask = 0xFF;
    // Rows are rounded up to 4 bytes: 13 pixels take 39 bytes at 24 bits and become 40, while at
    // 32 bits they take 52 and stay so.
    stride = (in->biWidth * bits / 8 + 3) & ~3;
    output.info.biSizeImage = static_cast<uint32_t>(stride * in->biHeight);
    dib.assign(output.info.biSizeImage, 0);
    // This size must not fall below Read's default bufferSize, which promises the stream the same
    // 1 << 20 bytes.
    compressed.assign(1 << 20, 0);
    decompressor = ICLocate(ICTYPE_VIDEO, info.fccHandler, in, &output.info, ICMODE_DECOMPRESS);
    if (decompressor)
      ICSendMessage(decompressor, ICM_DECOMPRESS_BEGIN, reinterpret_cast<uintptr_t>(in),
                    reinterpret_cast<uintptr_t>(&output));
  }
  // Decompression ends before its handle is closed. The destructor also runs after a failed open,
  // when there is no decompressor and the stream to release is null.
  ~Decoding() {
    if (decompressor) {
      ICSendMessage(decompressor, ICM_DECOMPRESS_END, 0, 0);
      ICClose(decompressor);
    }
    AVIStreamRelease(stream);
  }
  // The pointer goes into input, so it is usable only after a successful open and until input is
  // resized.
  const BITMAPINFOHEADER* Input() const { return reinterpret_cast<const BITMAPINFOHEADER*>(input.data()); }
  // Fetches the compressed data of one frame and leaves its length in bytes. A test can pass a
  // smaller bufferSize than compressed really has, to provoke the too-small error.
  HRESULT Read(int frame, int32_t bufferSize = 1 << 20) {
    return AVIStreamRead(stream, frame, 1, compressed.data(), bufferSize, &bytes, nullptr);
  }
  // The length in bytes is not handed on. The result lands in dib, which is not cleared
  // beforehand, so a decode that draws nothing leaves the previous picture there.
  LRESULT Decode() { return ICDecompress(decompressor, 0, Input(), compressed.data(), &output.info, dib.data()); }
  // The DIB's pixel at picture position (x, y): rows run bottom-up.
  Rgb At(int x, int y) const {
    const int bpp = output.info.biBitCount / 8;
    // Picture row y is stored at row height - 1 - y. With a 16x12 picture at 32 bits the stride is
    // 64, so At(4, 3) starts at 8 * 64 + 4 * 4 = 528.
    const uint8_t* p = &dib[static_cast<size_t>(output.info.biHeight - 1 - y) * stride + x * bpp];
    return Rgb{p[2], p[1], p[0]};
  }
  std::string QuadrantsOf(int index, int tolerance) const {
    for (int q = 0; q < 4; ++q) {
      // Bit 0 of q picks the column and bit 1 the row, giving (4, 3), (12, 3), (4, 9) and (12, 9).
      // Sampling the centres keeps away from the quadrant borders, where lossy codecs mix colours.
      const int x = q % 2 ? 3 * kW / 4 : kW / 4, y = q / 2 ? 3 * kH / 4 : kH / 4;
      if (!Near(At(x, y), QuadrantColour(index, q), tolerance))
        return "frame " + std::to_string(index) + " quadrant " + std::to_string(q) + " shows " + Show(At(x, y));
    }
    // An empty string means that the four samples match; otherwise the text names the first
    // mismatch, which EXPECT_EQ then prints.
    return {};
  }

  PAVISTREAM stream = nullptr;
  std::vector<uint8_t> input;
  AVISTREAMINFOA info;
  BITMAPV4HEADER output;
  // Bytes per row of dib, padding included; it says nothing about the rows of the stored frame.
  int stride = 0;
  std::vector<uint8_t> dib;
  std::vector<uint8_t> compressed;
  int32_t bytes = 0;
  HIC decompressor = nullptr;
};

class AviCodecTest : public ::testing::TestWithParam<CodecCase> {
 protected:
  // scratch_ is constructed before SetUp and destroyed after the test body, so a test's local
  // Decoding has closed its stream by the time the directory object goes.
  void SetUp() override {
    WriteVideo("data/clip.avi", GetParam().codec, kW, kH, kFps, QuadrantFrames(kW, kH, kFrames));
  }
  testsupport::ScratchDir scratch_;
};

// The clip is written with a forward slash and opened with a backslash, so this also checks that
// the open accepts backslashes in a path.
TEST_P(AviCodecTest, StreamReportsItsHeaderAsWritten) {
  Decoding d("data\\clip.avi", 32);
  ASSERT_NE(d.stream, nullptr);
  EXPECT_EQ(AVIStreamLength(d.stream), kFrames);
  EXPECT_EQ(d.info.fccType, streamtypeVIDEO);
  // The frame rate is dwRate / dwScale, here 15 / 1.
  EXPECT_EQ(d.info.dwScale, 1u);
  EXPECT_EQ(d.info.dwRate, static_cast<uint32_t>(kFps));
  EXPECT_EQ(d.info.dwLength, static_cast<uint32_t>(kFrames));
  EXPECT_GT(d.info.dwSuggestedBufferSize, 0u);
  // An ASSERT, because the lines below read the header through Input() and need at least its full
  // size.
  ASSERT_GE(d.input.size(), sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(d.Input()->biWidth, kW);
  EXPECT_EQ(d.Input()->biHeight, kH);  // bottom-up, as every stored DIB
  EXPECT_EQ(d.Input()->biCompression, GetParam().tag);
}

TEST_P(AviCodecTest, FramesDecodeInOrderAndAfterLoopingBack) {
  for (int bits : {24, 32}) {
    Decoding d("data\\clip.avi", bits);
    ASSERT_NE(d.decompressor, nullptr) << bits;
    // The second 0 is the one step backwards; the 1 after it checks that reading carries on in
    // order from there.
    for (int frame : {0, 1, 2, 3, 4, 0, 1}) {
      ASSERT_EQ(d.Read(frame), AVIERR_OK) << frame;
      EXPECT_GT(d.bytes, 0);
      ASSERT_EQ(d.Decode(), ICERR_OK) << frame;
      EXPECT_EQ(d.QuadrantsOf(frame, GetParam().tolerance), "") << bits << " bits";
      if (bits == 32) {
        EXPECT_EQ(d.dib[3], 0) << "the fourth byte of a pixel stays 0";
      }
    }
    EXPECT_EQ(AVIStreamSeekCount(d.stream), 1) << "reading in order never seeks; the loop back does once";
  }
}

// Compares whole files, so anything in the output that varies from run to run, such as a time or
// unset padding, would fail here.
TEST_P(AviCodecTest, SameFramesGiveTheSameBytes) {
  WriteVideo("data/again.avi", GetParam().codec, kW, kH, kFps, QuadrantFrames(kW, kH, kFrames));
  EXPECT_EQ(testsupport::ReadFile("data/clip.avi"), testsupport::ReadFile("data/again.avi"));
}

TEST_P(AviCodecTest, ReadsPastTheEndOrIntoTooSmallABufferReadNothing) {
  Decoding d("data\\clip.avi", 32);
  // Puts a known picture in dib, against which the failed reads below are compared.
  ASSERT_EQ(d.Read(2), AVIERR_OK);
  ASSERT_EQ(d.Decode(), ICERR_OK);
  const std::vector<uint8_t> frame2 = d.dib;
  // With 5 frames the valid indices are 0 to 4, so 5 and -1 are the nearest ones outside on either
  // side.
  EXPECT_EQ(d.Read(kFrames), AVIERR_NODATA);
  EXPECT_EQ(d.Read(-1), AVIERR_NODATA);
  // One byte cannot hold frame 3. The read then reports 0 bytes, not the size it would have
  // needed.
  EXPECT_EQ(d.Read(3, 1), AVIERR_BUFFERTOOSMALL);
  EXPECT_EQ(d.bytes, 0);
  // The decompressor sees an empty read and keeps the picture.
  d.Decode();
  // Decode's result is left unchecked above; what counts is that the picture did not change.
  EXPECT_EQ(d.dib, frame2);
  // Reading goes on correctly after the failures.
  ASSERT_EQ(d.Read(3), AVIERR_OK);
  // Frame 3 directly follows frame 2, so a failed read that had moved the stream or upset the
  // decoder would show in this picture.
  ASSERT_EQ(d.Decode(), ICERR_OK);
  EXPECT_EQ(d.QuadrantsOf(3, GetParam().tolerance), "");
}

INSTANTIATE_TEST_SUITE_P(Codecs, AviCodecTest, ::testing::ValuesIn(kCodecs), CaseName);

class AviFileTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir scratch_;
};

TEST_F(AviFileTest, IntraFramesReadInAnyOrder) {
  for (AviCodec codec : {AviCodec::kRawDib, AviCodec::kMotionJpeg}) {
    WriteVideo("data/intra.avi", codec, kW, kH, kFps, QuadrantFrames(kW, kH, kFrames));
    Decoding d("data\\intra.avi", 24);
    // Jumps forwards and backwards and repeats frame 4. No frame here depends on another, so each
    // must decode on its own.
    for (int frame : {3, 1, 4, 4, 0, 2}) {
      ASSERT_EQ(d.Read(frame), AVIERR_OK) << frame;
      ASSERT_EQ(d.Decode(), ICERR_OK);
      // This fixture has no codec parameter, so one tolerance serves both codecs; the margin is
      // for JPEG loss, as raw frames come back exactly.
      EXPECT_EQ(d.QuadrantsOf(frame, 24), "");
    }
  }
}

TEST_F(AviFileTest, StreamThatStartsLaterStillCountsItsFramesFromZero) {
  WriteVideo("data/late.avi", AviCodec::kMicrosoftVideo1, kW, kH, kFps, QuadrantFrames(kW, kH, kFrames));
  // Moves the stream's start to 5 while the frames stay the same. Callers still ask for 0 to 4,
  // and the final 0 checks that the loop back keeps the same numbering.
  PatchChunk("data/late.avi", "strh", kStrhStart, 5);
  Decoding d("data\\late.avi", 32);
  ASSERT_NE(d.decompressor, nullptr);
  for (int frame : {0, 1, 2, 3, 4, 0}) {
    ASSERT_EQ(d.Read(frame), AVIERR_OK) << frame;
    EXPECT_GT(d.bytes, 0) << frame;
    ASSERT_EQ(d.Decode(), ICERR_OK);
    EXPECT_EQ(d.QuadrantsOf(frame, 8), "");
  }
}

TEST_F(AviFileTest, RawFramesOfAnOddWidthDecodeExactly) {
  // A width of 13 gives raw rows of 39 bytes padded to 40, so a frame is 40 * 7 = 280 bytes.
  // Ignoring the padding would shift each further row.
  constexpr int w = 13, h = 7;
  WriteVideo("data/odd.avi", AviCodec::kRawDib, w, h, kFps, GradientFrames(w, h, 2));
  for (int bits : {24, 32}) {
    Decoding d("data\\odd.avi", bits);
    ASSERT_NE(d.decompressor, nullptr);
    ASSERT_EQ(d.Read(1), AVIERR_OK);
    EXPECT_EQ(d.bytes, ((w * 3 + 3) & ~3) * h);  // stored rows padded to 4 bytes
    ASSERT_EQ(d.Decode(), ICERR_OK);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb want = GradientColour(1, x, y), got = d.At(x, y);
        // Raw frames lose nothing, hence tolerance 0. The ASSERT stops at the first wrong pixel
        // instead of reporting up to 91 of them.
        ASSERT_TRUE(Near(got, want, 0)) << bits << " bits at " << x << "," << y << ": " << Show(got);
      }
  }
}

TEST_F(AviFileTest, FilesThatAreNoVideoDoNotOpen) {
  WriteVideo("data/clip.avi", AviCodec::kRawDib, kW, kH, kFps, QuadrantFrames(kW, kH, 2));
  testsupport::WriteFile("data/text.avi", std::string("this is not a video at all"));
  std::filesystem::copy_file("data/clip.avi", "data/audio.avi");
  // The first field of strh is the stream type. Changing it alone gives a well-formed file whose
  // stream is not video.
  PatchChunk("data/audio.avi", "strh", 0, MakeFourCC('a', 'u', 'd', 's'));
  struct Case {
    const char* name;
    FOURCC type;
    // Which stream of the given type to open, counted from 0; number 1 asks for a second video
    // stream that clip.avi does not have.
    int32_t number;
  } cases[] = {{"data\\missing.avi", streamtypeVIDEO, 0}, {"data\\text.avi", streamtypeVIDEO, 0},
               {"data\\audio.avi", streamtypeVIDEO, 0},   {"data\\clip.avi", MakeFourCC('a', 'u', 'd', 's'), 0},
               {"data\\clip.avi", streamtypeVIDEO, 1},    {nullptr, streamtypeVIDEO, 0}};
  for (const Case& c : cases) {
    // Starts as a non-null pointer, so an open that fails without writing its result would be
    // noticed.
    PAVISTREAM stream = reinterpret_cast<PAVISTREAM>(&cases);  // must come back null
    EXPECT_EQ(AVIStreamOpenFromFileA(&stream, c.name, c.type, c.number, 0, nullptr), AVIERR_FILEOPEN)
        << (c.name ? c.name : "null");
    EXPECT_EQ(stream, nullptr);
  }
  EXPECT_EQ(AVIStreamLength(nullptr), 0);
}

TEST_F(AviFileTest, EveryCutOfAFileEitherOpensOrFailsCleanly) {
  WriteVideo("data/clip.avi", AviCodec::kCinepak, kW, kH, kFps, QuadrantFrames(kW, kH, 3));
  const std::string whole = testsupport::ReadFile("data/clip.avi");
  const size_t movi = whole.find("movi");
  ASSERT_NE(movi, std::string::npos);
  // The cuts run in steps of 3 bytes through the headers and up to 64 bytes past the start of the
  // "movi" tag, so they also fall inside chunk headers and the first frame data.
  for (size_t cut = 0; cut < movi + 64 && cut < whole.size(); cut += 3) {
    testsupport::WriteFile("data/cut.avi", whole.substr(0, cut));
    Decoding d("data\\cut.avi", 32);
    // Refusing a cut file is a valid outcome; only files that open are examined further.
    if (!d.stream) continue;
    EXPECT_GE(cut, whole.find("strf")) << "opened without a format at " << cut;
    for (int frame = 0; frame < AVIStreamLength(d.stream); ++frame) {
      // The results do not matter here. Reading and decoding merely have to return, and there may
      // be no decompressor if the format was damaged.
      if (d.Read(frame) == AVIERR_OK && d.decompressor) d.Decode();
    }
  }
}

// A hand-made AVI of 8-bit palette frames, for what our writer does not make: palettes and frames
// stored without data (dropped frames, an empty "00dc" chunk).
class PaletteAvi {
 public:
  static constexpr int kWidth = 6, kHeight = 4, kStride = 8;  // rows padded to 4 bytes
  static constexpr uint8_t kPalette[4][3] = {{200, 10, 10}, {10, 180, 20}, {20, 30, 220}, {240, 240, 0}};  // RGB

  // Frame i colours pixel (x, y) with palette entry (x + y + i) % 4; `dropped` frames have no data.
  static std::string Build(int frames, const std::vector<int>& dropped) {
    std::string movi, index;
    for (int i = 0; i < frames; ++i) {
      // A dropped frame still gets its chunk and index entry, with size 0, so the frames after it
      // keep their numbers.
      const bool empty = std::find(dropped.begin(), dropped.end(), i) != dropped.end();
      std::string pixels;
      for (int y = kHeight - 1; !empty && y >= 0; --y) {  // bottom-up
        for (int x = 0; x < kStride; ++x) pixels += static_cast<char>(x < kWidth ? (x + y + i) % 4 : 0);
      }
      // The offset counts from the "movi" tag, whose 4 bytes come before the first chunk. Frame 0
      // is at 4 and, after 8 header and 32 pixel bytes, frame 1 is at 44. The entry must be built
      // before movi grows, as movi.size() is where this chunk will start.
      index += "00dc" + Le32(0x10) + Le32(static_cast<uint32_t>(4 + movi.size())) +
               Le32(static_cast<uint32_t>(pixels.size()));
      movi += Chunk("00dc", pixels);
    }
    const uint32_t frameBytes = kStride * kHeight;
    // 66666 microseconds per frame is about 15 frames a second, in step with the rate 15 and scale
    // 1 in strh.
    std::string avih = Le32(66666) + Le32(0) + Le32(0) + Le32(0x10) + Le32(static_cast<uint32_t>(frames)) + Le32(0) +
                       Le32(1) + Le32(frameBytes) + Le32(kWidth) + Le32(kHeight) + std::string(16, '\0');
    std::string strh = "vids" + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(15) + Le32(0) +
                       Le32(static_cast<uint32_t>(frames)) + Le32(frameBytes) + Le32(0xFFFFFFFF) + Le32(0) + Le16(0) +
                       Le16(0) + Le16(kWidth) + Le16(kHeight);
    // The colour count of 4 tells a reader that just 16 bytes of table follow the 40-byte header,
    // not the 256 entries that 8 bits would otherwise imply.
    std::string strf = Le32(40) + Le32(kWidth) + Le32(kHeight) + Le16(1) + Le16(8) + Le32(BI_RGB) + Le32(frameBytes) +
                       Le32(0) + Le32(0) + Le32(4) + Le32(0);
    // The file stores each entry as blue, green, red and a zero byte, the reverse of kPalette's
    // order.
    for (const auto& c : kPalette)
      strf += std::string{static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0]), 0};
    const std::string hdrl =
        List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    const std::string body = "AVI " + hdrl + List("movi", movi) + Chunk("idx1", index);
    // The RIFF size leaves out the 8 bytes of the "RIFF" tag and of the size itself.
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
  }
  // Must keep the same formula as Build. Frame 1 at (0, 0) uses entry 1, which is (10, 180, 20).
  static Rgb Expected(int frame, int x, int y) {
    const auto& c = kPalette[(x + y + frame) % 4];
    return Rgb{c[0], c[1], c[2]};
  }

 private:
  // Lowest byte first: 66666 is 0x1046A and becomes 6A 04 01 00. The braced list keeps zero bytes,
  // which a C string would end at.
  static std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  }
  static std::string Le16(uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
  static std::string Chunk(const char* id, const std::string& body) {
    std::string chunk = id + Le32(static_cast<uint32_t>(body.size())) + body;
    // Chunks start at even offsets, but the size field does not count the pad byte: a 5-byte body
    // says 5 and takes 14 bytes with its header.
    if (body.size() % 2) chunk += '\0';
    return chunk;
  }
  static std::string List(const char* type, const std::string& body) {
    // Unlike a chunk's id, the list type counts towards the size, hence the extra 4.
    return "LIST" + Le32(static_cast<uint32_t>(4 + body.size())) + type + body;
  }
};

TEST_F(AviFileTest, PaletteFramesDecodeThroughTheStoredColourTable) {
  testsupport::WriteFile("data/palette.avi", PaletteAvi::Build(3, {}));
  for (int bits : {24, 32}) {
    Decoding d("data\\palette.avi", bits);
    ASSERT_NE(d.stream, nullptr);
    EXPECT_EQ(d.Input()->biBitCount, 8);
    EXPECT_EQ(d.input.size(), 40u + 16u) << "the colour table belongs to the format";
    ASSERT_NE(d.decompressor, nullptr);
    for (int frame : {0, 1, 2, 0}) {
      ASSERT_EQ(d.Read(frame), AVIERR_OK);
      EXPECT_EQ(d.bytes, PaletteAvi::kStride * PaletteAvi::kHeight);
      ASSERT_EQ(d.Decode(), ICERR_OK);
      for (int y = 0; y < PaletteAvi::kHeight; ++y)
        for (int x = 0; x < PaletteAvi::kWidth; ++x)
          ASSERT_TRUE(Near(d.At(x, y), PaletteAvi::Expected(frame, x, y), 0))
              << bits << " bits, frame " << frame << " at " << x << "," << y << ": " << Show(d.At(x, y));
    }
  }
}

TEST_F(AviFileTest, FrameWithoutDataKeepsThePreviousPicture) {
  // Frame 2 of the four is the one stored without data.
  testsupport::WriteFile("data/dropped.avi", PaletteAvi::Build(4, {2}));
  Decoding d("data\\dropped.avi", 32);
  ASSERT_NE(d.decompressor, nullptr);
  ASSERT_EQ(AVIStreamLength(d.stream), 4);
  ASSERT_EQ(d.Read(0), AVIERR_OK);
  // Overwrites frame 0's data before it was decoded, so the first picture in dib is frame 1.
  ASSERT_EQ(d.Read(1), AVIERR_OK);
  ASSERT_EQ(d.Decode(), ICERR_OK);
  ASSERT_EQ(d.Read(2), AVIERR_OK);
  // A dropped frame reads successfully with 0 bytes, unlike an index outside the stream, which
  // gives AVIERR_NODATA.
  EXPECT_EQ(d.bytes, 0);
  EXPECT_EQ(d.Decode(), ICERR_OK);
  EXPECT_TRUE(Near(d.At(0, 0), PaletteAvi::Expected(1, 0, 0), 0)) << "frame 1 stays up";
  ASSERT_EQ(d.Read(3), AVIERR_OK);
  ASSERT_EQ(d.Decode(), ICERR_OK);
  EXPECT_TRUE(Near(d.At(0, 0), PaletteAvi::Expected(3, 0, 0), 0));
  // The frames were read in order, and the empty one must not cause a seek either.
  EXPECT_EQ(AVIStreamSeekCount(d.stream), 0);
}

TEST(AviHeaderTest, ChunksRunningPastTheListAreRefused) {
  // "LIST" "strl" holding a "strh" that claims more bytes than there are.
  const uint8_t list[] = {'L', 'I', 'S', 'T', 16,   0,    0,    0,    's', 't', 'r', 'l',
                          's', 't', 'r', 'h', 0xFF, 0xFF, 0xFF, 0x7F, 'v', 'i', 'd', 's'};
  AviVideoHeader header;
  // The list itself fits the 24 bytes exactly, while the inner chunk claims 0x7FFFFFFF, a size
  // that would overflow a signed 32-bit sum with its position. Shorter sizes cut the outer list as
  // well.
  for (size_t size = 0; size <= sizeof list; ++size) EXPECT_FALSE(ParseAviHeaderList(list, size, &header)) << size;
}

struct LocateCase {
  const char* name;
  // Goes into the input format's biCompression, whereas handler is passed to ICLocate separately;
  // the cases show that either one may name the codec.
  FOURCC compression;
  FOURCC handler;
  int outputBits;
  uint32_t outputCompression;
  // The blue mask is derived from this one in the loop; green stays 0xFF00.
  uint32_t redMask;
  int outputWidth;
  bool found;
};

TEST_F(AviFileTest, DecompressorsAreFoundOnlyForDecodableInputAndDisplayOutput) {
  const FOURCC bogus = MakeFourCC('X', 'Y', 'Z', 'W'), cinepak = MakeFourCC('c', 'v', 'i', 'd');
  const LocateCase cases[] = {
      {"32-bit BGRX", cinepak, cinepak, 32, BI_BITFIELDS, 0xFF0000, kW, true},
      {"32-bit RGBX", cinepak, cinepak, 32, BI_BITFIELDS, 0x0000FF, kW, true},
      {"24-bit", cinepak, cinepak, 24, BI_RGB, 0, kW, true},
      {"handler names the codec", bogus, cinepak, 32, BI_BITFIELDS, 0xFF0000, kW, true},
      {"nothing names a codec", bogus, bogus, 32, BI_BITFIELDS, 0xFF0000, kW, false},
      {"16-bit output", cinepak, cinepak, 16, BI_RGB, 0, kW, false},
      {"32-bit without masks", cinepak, cinepak, 32, BI_RGB, 0, kW, false},
      {"odd masks", cinepak, cinepak, 32, BI_BITFIELDS, 0xFF000000, kW, false},
      {"other size", cinepak, cinepak, 32, BI_BITFIELDS, 0xFF0000, kW * 2, false},
  };
  for (const LocateCase& c : cases) {
    BITMAPINFOHEADER input;
    input.biSize = sizeof input;
    input.biWidth = kW;
    input.biHeight = kH;
    input.biPlanes = 1;
    input.biBitCount = 24;
    input.biCompression = c.compression;
    BITMAPV4HEADER output;
    output.info = input;
    // Height stays that of the input, so a different width is what makes the "other size" case
    // fail.
    output.info.biWidth = c.outputWidth;
    output.info.biBitCount = static_cast<uint16_t>(c.outputBits);
    output.info.biCompression = c.outputCompression;
    output.bV4RedMask = c.redMask;
    output.bV4GreenMask = 0xFF00;
    // Blue takes the opposite end from red: red 0xFF0000 gives blue 0xFF, and red 0xFF gives blue
    // 0xFF0000. For the odd mask 0xFF000000 blue is 0xFF0000, an order that is refused.
    output.bV4BlueMask = c.redMask == 0xFF0000 ? 0xFF : 0xFF0000;
    HIC found = ICLocate(ICTYPE_VIDEO, c.handler, &input, &output.info, ICMODE_DECOMPRESS);
    EXPECT_EQ(found != nullptr, c.found) << c.name;
    if (found) {
      EXPECT_EQ(ICClose(found), ICERR_OK);
    }
  }
  // A null handle gets an error code back, so a caller whose ICLocate failed sees a failure from
  // the message too.
  EXPECT_EQ(ICSendMessage(nullptr, ICM_DECOMPRESS_BEGIN, 0, 0), ICERR_BADFORMAT);
}

// Inter-frame codecs with a key frame every 4 frames, decoded in any order.
class InterFrameTest : public ::testing::TestWithParam<CodecCase> {
 protected:
  // Key frames fall on 0, 4 and 8, so the last group holds just frames 8 and 9.
  static constexpr int kWidth = 32, kHeight = 24, kCount = 10, kKeyEvery = 4, kSide = 8;
  void SetUp() override {
    WriteVideo("data/inter.avi", GetParam().codec, kWidth, kHeight, kFps,
               MovingSquareFrames(kWidth, kHeight, kCount, kSide), kKeyEvery);
  }
  // Empty when the DIB shows frame `index` whole.
  static std::string WholeFrame(const Decoding& d, int index, int tolerance) {
    // Checks the square and the background around it, so traces of an earlier square left by a
    // missing lead-in are caught.
    return MovingSquareMismatch([&d](int x, int y) { return d.At(x, y); }, kWidth, kHeight, kSide, index, tolerance);
  }
  testsupport::ScratchDir scratch_;
};

TEST_P(InterFrameTest, EveryFrameShowsWholeInAnyOrderAndInOrderCostsOneDecode) {
  ASSERT_EQ(KeyFrameFlags("data/inter.avi"),
            (std::vector<bool>{true, false, false, false, true, false, false, false, true, false}));
  // The pictures of the frames decoded in order from the first.
  std::vector<std::vector<uint8_t>> inOrder;
  {
    Decoding d("data\\inter.avi", 32);
    ASSERT_NE(d.decompressor, nullptr);
    for (int frame = 0; frame < kCount; ++frame) {
      ASSERT_EQ(d.Read(frame), AVIERR_OK);
      ASSERT_EQ(d.Decode(), ICERR_OK);
      EXPECT_EQ(WholeFrame(d, frame, GetParam().tolerance), "") << "frame " << frame;
      // Copies the picture, since the next decode overwrites dib. These copies are the reference
      // for the jumps below.
      inOrder.push_back(d.dib);
    }
    EXPECT_EQ(ICDecodeCount(d.decompressor), kCount);
  }
  // Frame 1 first, as the game starts; jumps forward, back, onto a key frame and onto the same frame.
  struct Ask {
    int frame;
    int decodes;  // the frames decoded for it: its lead-in from the key frame, then itself
  } const asks[] = {{1, 2}, {2, 1}, {3, 1}, {7, 4}, {8, 1}, {5, 2}, {0, 1}, {9, 2}, {9, 2}, {4, 1}, {6, 3}};
  Decoding d("data\\inter.avi", 32);
  ASSERT_NE(d.decompressor, nullptr);
  // A new decoder needs 0 and 1 for frame 1, so 2 decodes. Going from 3 to 7 starts at key frame 4
  // and takes 4, 5, 6, 7. Asking for 9 again repeats 8 and 9, and going from 4 to 6 starts over at
  // 4, so 3 decodes.
  for (const Ask& ask : asks) {
    const int decodes = ICDecodeCount(d.decompressor);
    ASSERT_EQ(d.Read(ask.frame), AVIERR_OK) << ask.frame;
    ASSERT_EQ(d.Decode(), ICERR_OK) << ask.frame;
    // Exact equality holds even for lossy codecs, because the same stored frames are decoded from
    // the same key frame.
    EXPECT_TRUE(d.dib == inOrder[static_cast<size_t>(ask.frame)]) << "frame " << ask.frame << " differs";
    EXPECT_EQ(ICDecodeCount(d.decompressor) - decodes, ask.decodes) << "frame " << ask.frame;
  }
  // After a lead-in the stream reads on in order without seeking again.
  const int32_t seeks = AVIStreamSeekCount(d.stream);
  // The last frame asked for was 6, so 7 is simply the next one in the stream.
  ASSERT_EQ(d.Read(7), AVIERR_OK);
  ASSERT_EQ(d.Decode(), ICERR_OK);
  EXPECT_TRUE(d.dib == inOrder[7]);
  EXPECT_EQ(AVIStreamSeekCount(d.stream), seeks);
}

// Picked by position, so reordering kCodecs would silently change which codecs these tests cover.
const CodecCase kInterFrameCodecs[] = {kCodecs[1], kCodecs[2]};  // Microsoft Video 1, Cinepak
INSTANTIATE_TEST_SUITE_P(Codecs, InterFrameTest, ::testing::ValuesIn(kInterFrameCodecs), CaseName);

TEST(AviFileServiceTest, InitialisationIsCounted) {
  // The count is shared by the whole process, so the test compares with its starting value instead
  // of 0.
  const int before = AVIFileInitCount();
  AVIFileInit();
  AVIFileInit();
  EXPECT_EQ(AVIFileInitCount(), before + 2);
  AVIFileExit();
  AVIFileExit();
  EXPECT_EQ(AVIFileInitCount(), before);
}

TEST(AviWriterTest, BadArgumentsWriteNoFile) {
  testsupport::ScratchDir scratch;
  struct Case {
    const char* name;
    AviCodec codec;
    int width, height, fps;
    size_t frames;
  } cases[] = {{"no frames", AviCodec::kRawDib, 8, 8, 15, 0},
               {"zero width", AviCodec::kRawDib, 0, 8, 15, 1},
               {"zero rate", AviCodec::kRawDib, 8, 8, 0, 1},
               {"Video 1 needs multiples of 4", AviCodec::kMicrosoftVideo1, 10, 8, 15, 1},
               {"Cinepak needs multiples of 4", AviCodec::kCinepak, 8, 6, 15, 1}};
  for (const Case& c : cases) {
    // The frames have the right size for their case, so a refusal comes from the argument the case
    // names and not from the pixel data.
    const std::vector<std::vector<uint8_t>> frames(
        c.frames, std::vector<uint8_t>(static_cast<size_t>(std::max(c.width, 0)) * std::max(c.height, 0) * 3));
    std::string error;
    EXPECT_FALSE(WriteAviFile("out.avi", c.codec, c.width, c.height, c.fps, frames, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // The cases share one file name, so a file left behind by one of them would be reported here.
    EXPECT_FALSE(std::filesystem::exists("out.avi")) << c.name;
  }
  // An 8x8 frame needs 8 * 8 * 3 = 192 bytes, not 5. The call also leaves out the error string,
  // which is optional.
  const std::vector<std::vector<uint8_t>> wrongSize(1, std::vector<uint8_t>(5));
  EXPECT_FALSE(WriteAviFile("out.avi", AviCodec::kRawDib, 8, 8, 15, wrongSize));
}

TEST(AviWriterTest, KeyFramesComeAtTheIntervalAsked) {
  testsupport::ScratchDir scratch;
  // Thirteen frames are the fewest that reach index 12, where an interval of 12 puts its second
  // key frame.
  constexpr int kCount = 13;
  const std::vector<bool> all(kCount, true);
  std::vector<bool> everyFourth(kCount, false), every12th(kCount, false);
  for (int i = 0; i < kCount; i += 4) everyFourth[static_cast<size_t>(i)] = true;
  every12th[0] = every12th[12] = true;
  struct Case {
    const char* name;
    AviCodec codec;
    int interval;
    std::vector<bool> keys;
  } const cases[] = {
      {"Cinepak, every frame", AviCodec::kCinepak, 1, all},
      {"Cinepak, every 4th", AviCodec::kCinepak, 4, everyFourth},
      {"Cinepak, its own interval", AviCodec::kCinepak, kEncoderKeyFrames, every12th},
      {"Video 1, every frame", AviCodec::kMicrosoftVideo1, 1, all},
      {"Video 1, every 4th", AviCodec::kMicrosoftVideo1, 4, everyFourth},
      {"Motion JPEG stores only key frames", AviCodec::kMotionJpeg, 4, all},
      {"raw frames are all key frames", AviCodec::kRawDib, 4, all},
  };
  for (const Case& c : cases) {
    WriteVideo("keys.avi", c.codec, 32, 24, kFps, MovingSquareFrames(32, 24, kCount, 8), c.interval);
    EXPECT_EQ(KeyFrameFlags("keys.avi"), c.keys) << c.name;
  }
  std::string error;
  // A negative interval is refused, and no file appears.
  EXPECT_FALSE(WriteAviFile("out.avi", AviCodec::kCinepak, 32, 24, kFps, MovingSquareFrames(32, 24, 2, 8), &error, -1));
  EXPECT_FALSE(std::filesystem::exists("out.avi"));
}

// Timer callbacks count themselves; a slow one proves that cancelling waits for it.
struct TimerProbe {
  // The fields are atomic because the callback and the test touch them from different threads.
  std::atomic<int> calls{0};
  std::atomic<bool> inside{false};
  std::atomic<int> sleepMs{0};
  std::atomic<bool> killFromInside{false};  // the callback cancels its own timer
  std::atomic<uint32_t> lastId{0};
  // Starts as a failure, so TIMERR_NOERROR can come only from the callback's own timeKillEvent.
  std::atomic<uint32_t> killResult{TIMERR_NOCANDO};
};

void ProbeCallback(uint32_t id, uint32_t message, uintptr_t user, uintptr_t, uintptr_t) {
  auto* probe = reinterpret_cast<TimerProbe*>(user);
  EXPECT_EQ(message, 0u);
  probe->lastId = id;
  probe->inside = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(probe->sleepMs.load()));
  // Counts before inside is cleared and before any cancelling, so once killResult is set the call
  // is already included in calls.
  ++probe->calls;
  probe->inside = false;
  if (probe->killFromInside) probe->killResult = timeKillEvent(id);
}

// Polls every millisecond and gives up after 10 seconds, so a timer that never fires fails the
// test instead of hanging it.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(TimerTest, PeriodicTimerRepeatsUntilCancelled) {
  TimerProbe probe;
  const uint32_t id = timeSetEvent(2, 1, ProbeCallback, reinterpret_cast<uintptr_t>(&probe), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return probe.calls >= 3; }));
  EXPECT_EQ(probe.lastId.load(), id);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  // Read after the cancel has returned, so the count must be final; the 20 ms that follow would
  // fit about ten more periods of 2 ms.
  const int after = probe.calls;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(probe.calls, after);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
}

TEST(TimerTest, CancellingWaitsForARunningCallback) {
  TimerProbe probe;
  // Set before the timer starts, so that the first call is already slow.
  probe.sleepMs = 30;
  const uint32_t id = timeSetEvent(1, 1, ProbeCallback, reinterpret_cast<uintptr_t>(&probe), TIME_PERIODIC);
  // Makes sure the cancel comes while the callback is in its 30 ms sleep. If timeKillEvent
  // returned without waiting, inside would still be true.
  ASSERT_TRUE(WaitFor([&] { return probe.inside.load(); }));
  timeKillEvent(id);
  EXPECT_FALSE(probe.inside);
}

TEST(TimerTest, OneShotFiresOnceAndACallbackMayCancelItsOwnTimer) {
  TimerProbe once;
  const uint32_t oneShot = timeSetEvent(1, 1, ProbeCallback, reinterpret_cast<uintptr_t>(&once), TIME_ONESHOT);
  ASSERT_TRUE(WaitFor([&] { return once.calls == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(once.calls, 1);
  // The result is not checked, since the timer has already fired its one time.
  timeKillEvent(oneShot);

  TimerProbe self;
  self.killFromInside = true;
  const uint32_t id = timeSetEvent(1, 1, ProbeCallback, reinterpret_cast<uintptr_t>(&self), TIME_PERIODIC);
  // Waits for the cancel to succeed, not for a call count. A cancel that waited for its own
  // running callback would never return, and this wait would time out.
  ASSERT_TRUE(WaitFor([&] { return self.killResult == TIMERR_NOERROR; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(self.calls, 1) << "no call after the one that cancelled";
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO) << "already gone";
}

TEST(TimerTest, IdsAreNeverZeroNorGivenTwiceAndBadRequestsGetNone) {
  TimerProbe probe;
  // A delay of 1000 ms keeps the callbacks out of the way, as each timer is cancelled at once.
  const uint32_t a = timeSetEvent(1000, 1, ProbeCallback, reinterpret_cast<uintptr_t>(&probe), TIME_PERIODIC);
  timeKillEvent(a);
  // Made after the first timer is gone, so an id that was simply handed out again would be caught.
  const uint32_t b = timeSetEvent(1000, 1, ProbeCallback, reinterpret_cast<uintptr_t>(&probe), TIME_PERIODIC);
  timeKillEvent(b);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  // A delay of 0 and a missing callback are refused with id 0, which timeKillEvent in turn does
  // not accept as a timer.
  EXPECT_EQ(timeSetEvent(0, 1, ProbeCallback, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(10, 1, nullptr, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeKillEvent(0), TIMERR_NOCANDO);
}

TEST(CriticalSectionTest, OwnerMayEnterAgainOthersWait) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);  // re-entrant for its owner
  std::atomic<bool> entered{false};
  std::thread other([&] {
    EnterCriticalSection(&section);
    entered = true;
    LeaveCriticalSection(&section);
  });
  // Two enters and one leave keep the section owned, so the other thread still has to wait.
  LeaveCriticalSection(&section);
  // Gives the other thread time to reach its enter. If it starts late the check below passes
  // anyway, so a slow machine cannot make this test fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(entered);  // still held once
  LeaveCriticalSection(&section);
  // Joining before the last check makes sure the other thread has entered and left, and that the
  // section is free when it is deleted.
  other.join();
  EXPECT_TRUE(entered);
  DeleteCriticalSection(&section);
}

}  // namespace
