// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the PCX decoder: any file bytes decoded into a small surface of 3 or 4 bytes per pixel at a
// position of its own, with guard bytes around the surface memory, in the row padding beyond the
// surface's width, in the pixels outside the image's own rectangle and in the fourth byte of each
// 4-byte pixel of an image of up to three planes.
// The file is a plain file, or a member of an archive whose directory may misstate its size; a member
// must decode exactly as a plain file of the bytes in its window does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_support.h"
#include "resources/archive.h"
#include "resources/pcx.h"

namespace {

using fuzzsupport::Bytes;

constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;
constexpr uint8_t kUntouched = 0x5A;
constexpr const char* kFileName = "image.pcx";
constexpr const char* kArchiveName = "images.jf";
constexpr const char* kPlainName = "plain.pcx";  // not in the archive
constexpr uint8_t kFourBytes = 1 << 0;
constexpr uint8_t kInArchive = 1 << 1;  // one more byte: how far the member's size is misstated

// The surface and where the image goes, from the input's first bytes.
struct Placement {
  int bytesPerPixel;
  int width, height, pitch;
  int x, y;
};

Placement ReadPlacement(fuzzsupport::Input& input) {
  Placement p;
  p.bytesPerPixel = (input.Byte() & kFourBytes) ? 4 : 3;
  p.width = input.Range(1, 64);
  p.height = input.Range(1, 40);
  p.pitch = p.width * p.bytesPerPixel + input.Range(0, 8);
  p.x = input.Range(-24, 96);
  p.y = input.Range(-24, 72);
  return p;
}

Bytes Parameters(int flags, int width, int height, int padding, int x, int y) {
  return Bytes{static_cast<uint8_t>(flags), static_cast<uint8_t>(width - 1), static_cast<uint8_t>(height - 1),
               static_cast<uint8_t>(padding), static_cast<uint8_t>(x + 24), static_cast<uint8_t>(y + 24)};
}

// What the file's header says of the image: its size and planes (nothing when it is no PCX file).
struct ImageShape {
  int width = 0, height = 0, planes = 0;
};

ImageShape ShapeOf(const Bytes& file) {
  ImageShape shape;
  if (file.size() < 128 || file[0] != 0x0A) return shape;
  const auto word = [&file](int at) { return static_cast<int16_t>(file[at] | (file[at + 1] << 8)); };
  shape.width = word(8) - word(4) + 1;
  shape.height = word(10) - word(6) + 1;
  shape.planes = file[65];
  return shape;
}

// Bytes the decoder must leave alone: the guards, each row's padding, every pixel outside the
// image's rectangle and, for images of up to three planes, the fourth byte of every 4-byte pixel.
void CheckUntouched(const std::vector<uint8_t>& memory, const Placement& p, const ImageShape& image) {
  const size_t surfaceBytes = static_cast<size_t>(p.pitch) * p.height;
  for (size_t i = 0; i < kGuardBytes; ++i) {
    if (memory[i] != kGuard) fuzzsupport::Fail("guard before the surface", static_cast<long>(i));
    if (memory[kGuardBytes + surfaceBytes + i] != kGuard) fuzzsupport::Fail("guard after the surface", static_cast<long>(i));
  }
  const uint8_t* surface = memory.data() + kGuardBytes;
  for (int row = 0; row < p.height; ++row) {
    const uint8_t* line = surface + static_cast<size_t>(row) * p.pitch;
    for (int at = p.width * p.bytesPerPixel; at < p.pitch; ++at) {
      if (line[at] != kUntouched) fuzzsupport::Fail("row padding", row);
    }
    const bool imageRow = row >= p.y && row - p.y < image.height;
    for (int column = 0; column < p.width; ++column) {
      const uint8_t* pixel = line + column * p.bytesPerPixel;
      const bool inside = imageRow && column >= p.x && column - p.x < image.width;
      for (int byte = 0; byte < p.bytesPerPixel; ++byte) {
        const bool mayChange = inside && byte < image.planes;  // plane k goes to byte planes - 1 - k
        if (!mayChange && pixel[byte] != kUntouched) fuzzsupport::Fail("pixel outside the image", row);
      }
    }
  }
}

// The decoder completes every row of a scan line as long as the header says, whatever the file
// holds; a header of 32767 bytes per line and 255 planes takes seconds per image. Such lines are cut
// to a length that still spans the surface many times over, so the fuzzer keeps its pace.
void CutLongScanLines(Bytes& file) {
  constexpr int kLongestLine = 4096;
  if (file.size() < 68) return;
  const int bytesPerLine = static_cast<int16_t>(file[66] | (file[67] << 8));
  if (bytesPerLine * file[65] <= kLongestLine) return;
  file[66] = static_cast<uint8_t>(bytesPerLine & 0x7F);
  file[67] = 0;
}

constexpr int32_t kMemberOffset = 16;  // after the archive's 8 header bytes and 8 of other data

// An archive of one member, the file; the directory gives the member's true offset and its size
// plus `sizeError`, so the member may claim bytes past the file's end, reach into the directory or
// be negative.
Bytes ArchiveOf(const Bytes& file, int sizeError) {
  const int32_t memberOffset = kMemberOffset;
  const int32_t directoryOffset = memberOffset + static_cast<int32_t>(file.size());
  Bytes out(kJfMagic, kJfMagic + 4);
  fuzzsupport::PutLe(out, static_cast<uint32_t>(directoryOffset), 4);
  out.insert(out.end(), static_cast<size_t>(kMemberOffset - 8), 0x0A);
  out.insert(out.end(), file.begin(), file.end());
  char name[kJfMaxNameBytes];
  std::snprintf(name, sizeof name, "%s", kFileName);
  JfEncodeName(name, static_cast<uint8_t>(directoryOffset));
  fuzzsupport::PutText(out, name);
  out.push_back(0);
  fuzzsupport::PutLe(out, static_cast<uint32_t>(memberOffset), 4);
  fuzzsupport::PutLe(out, static_cast<uint32_t>(static_cast<int32_t>(file.size()) + sizeError), 4);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using fuzzsupport::Join;
  using fuzzsupport::PcxBytes;
  fuzzsupport::PrepareRun(argc, argv, {
      Join(Parameters(0, 16, 12, 0, 0, 0), PcxBytes(16, 12)),
      Join(Parameters(1, 16, 12, 4, 0, 0), PcxBytes(16, 12)),
      Join(Parameters(1, 20, 10, 0, 3, 2), PcxBytes(7, 5, 3, 9)),         // odd width, placed inside
      Join(Parameters(0, 10, 8, 2, -4, -3), PcxBytes(30, 20)),            // larger than the surface
      Join(Parameters(1, 12, 12, 0, 0, 0), PcxBytes(12, 12, 1)),          // one plane
      Join(Parameters(1, 12, 12, 0, 0, 0), PcxBytes(12, 12, 4)),          // four planes
      Join(Parameters(0, 64, 40, 0, 0, 0), PcxBytes(60, 40, 3, 200)),     // more than one buffer
      Join(Join(Parameters(kInArchive, 16, 12, 0, 0, 0), Bytes{128}), PcxBytes(16, 12)),
      Join(Join(Parameters(kInArchive | kFourBytes, 20, 20, 0, 0, 0), Bytes{128 + 100}), PcxBytes(20, 20, 3, 3)),
      Join(Join(Parameters(kInArchive, 20, 20, 0, 0, 0), Bytes{128 - 100}), PcxBytes(20, 20, 3, 3)),
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Input input(data, size);
  const bool inArchive = size > 0 && (data[0] & kInArchive) != 0;
  const Placement p = ReadPlacement(input);
  const int sizeError = inArchive ? input.Byte() - 128 : 0;
  fuzzsupport::InWorkDir inWorkDir;
  Bytes file(input.Rest(), input.Rest() + input.RestSize());
  CutLongScanLines(file);
  Bytes decoded = file;  // what the decoder reads: the file, or the member's window of the archive
  if (inArchive) {
    std::remove(kFileName);
    const Bytes archive = ArchiveOf(file, sizeError);
    fuzzsupport::WriteBytes(kArchiveName, archive);
    JfOpenArchive(kArchiveName);
    const int64_t window = std::clamp<int64_t>(static_cast<int64_t>(file.size()) + sizeError, 0,
                                               static_cast<int64_t>(archive.size()) - kMemberOffset);
    decoded.assign(archive.begin() + kMemberOffset, archive.begin() + kMemberOffset + window);
  } else {
    fuzzsupport::WriteBytes(kFileName, file);
  }
  const ImageShape image = ShapeOf(decoded);

  const size_t surfaceBytes = static_cast<size_t>(p.pitch) * p.height;
  const auto decode = [&](const char* name) {
    std::vector<uint8_t> memory(kGuardBytes + surfaceBytes + kGuardBytes, kGuard);
    std::fill_n(memory.begin() + kGuardBytes, surfaceBytes, kUntouched);
    DecodePcx(name, p.x, p.y, memory.data() + kGuardBytes, p.pitch, p.bytesPerPixel, p.width, p.height);
    return memory;
  };
  const std::vector<uint8_t> memory = decode(kFileName);
  if (inArchive) {
    // A member reads exactly like a plain file of the bytes in its window.
    fuzzsupport::WriteBytes(kPlainName, decoded);
    if (decode(kPlainName) != memory) fuzzsupport::Fail("a member decodes unlike a plain file of its bytes", 0);
  }
  JfResetArchive();
  CheckUntouched(memory, p, image);
  return 0;
}
