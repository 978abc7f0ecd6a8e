// The PCX decoder: run-length encoded planes straight into locked surface memory.
#include "resources/pcx.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "app/log.h"
#include "resources/game_file.h"

namespace {

constexpr int kHeaderSize = 128;
constexpr int kBufferSize = 2048;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kCountMark = 0xC0;  // a byte with both top bits set is a count byte
constexpr uint8_t kCountBits = 0x3F;

int16_t Word(const uint8_t* header, int offset) {
  return static_cast<int16_t>(header[offset] | (header[offset + 1] << 8));
}

// The header fields the decoder uses.
struct PcxHeader {
  int width;
  int height;
  int planes;
  int bytesPerLine;
};

PcxHeader ReadHeader(const uint8_t* header) {
  PcxHeader h;
  h.width = Word(header, 8) - Word(header, 4) + 1;
  h.height = Word(header, 10) - Word(header, 6) + 1;
  h.planes = header[65];
  h.bytesPerLine = Word(header, 66);
  return h;
}

// The 2048-byte read buffer and what is left of the file. Once the file is exhausted the refills
// read nothing and the bytes already in the buffer are taken again (deliberate: a truncated image
// completes with garbage); the buffer starts zeroed, so every byte taken is one the buffer holds.
class ByteSource {
 public:
  ByteSource(GameFile file, long remaining) : file_(file), remaining_(remaining) { Fill(); }
  uint8_t Next() {
    const uint8_t byte = buffer_[index_++];
    if (index_ == kBufferSize) Fill();
    return byte;
  }

 private:
  void Fill() {
    const long wanted = std::min<long>(kBufferSize, std::max<long>(remaining_, 0));
    // A short read leaves the older bytes in place, as a refill of nothing does.
    if (wanted > 0) GameFileRead(buffer_.data(), 1, static_cast<size_t>(wanted), file_);
    remaining_ -= wanted;
    index_ = 0;
  }
  GameFile file_;
  long remaining_;
  int index_ = 0;
  std::array<uint8_t, kBufferSize> buffer_{};
};

// A column limit held to 0..width (0 for an image without width).
int ColumnWithin(int64_t column, int width) {
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(column, 0), std::max(width, 0)));
}

// Where the decoded bytes of one scan line go. Bytes of columns outside the image or the surface, and
// of planes that the surface's pixel has no byte for, are dropped.
class RowWriter {
 public:
  RowWriter(const PcxHeader& h, int x, int bytesPerPixel, int surfaceWidth)
      : h_(h), bytesPerPixel_(bytesPerPixel), x_(x) {
    // In 64 bits: a position far outside the surface must not wrap round into it.
    firstColumn_ = ColumnWithin(-int64_t{x}, h.width);
    endColumn_ = ColumnWithin(int64_t{surfaceWidth} - x, h.width);
  }
  void Start(uint8_t* row) {  // null: a row outside the surface
    row_ = row;
    column_ = 0;
    plane_ = h_.planes - 1;
  }
  // Emits `value` `count` times; never more than is left of the line.
  void Emit(uint8_t value, int count) {
    while (count > 0) {
      const int run = std::min(count, h_.bytesPerLine - column_);
      const int from = std::max(column_, firstColumn_);
      const int to = std::min(column_ + run, endColumn_);
      if (row_ != nullptr && plane_ < bytesPerPixel_ && from < to) {
        uint8_t* out = row_ + (static_cast<ptrdiff_t>(x_) + from) * bytesPerPixel_ + plane_;
        for (int c = from; c < to; ++c, out += bytesPerPixel_) *out = value;
      }
      column_ += run;
      count -= run;
      if (column_ == h_.bytesPerLine) {
        column_ = 0;
        --plane_;
      }
    }
  }

 private:
  const PcxHeader& h_;
  int bytesPerPixel_;
  int x_;
  int firstColumn_ = 0;
  int endColumn_ = 0;
  uint8_t* row_ = nullptr;
  int column_ = 0;
  int plane_ = 0;
};

void DecodeRows(ByteSource& bytes, const PcxHeader& h, int x, int y, uint8_t* destination, int pitch,
                int bytesPerPixel, int surfaceWidth, int surfaceHeight) {
  const int lineLength = h.bytesPerLine > 0 ? h.bytesPerLine * h.planes : 0;
  RowWriter writer(h, x, bytesPerPixel, surfaceWidth);
  // Nothing below the surface is written, so decoding stops there.
  const int64_t lastRow = std::min<int64_t>(h.height, int64_t{surfaceHeight} - y);
  for (int64_t row = 0; row < lastRow; ++row) {
    const int64_t surfaceRow = y + row;
    const bool visible = destination != nullptr && surfaceRow >= 0;
    writer.Start(visible ? destination + static_cast<ptrdiff_t>(surfaceRow) * pitch : nullptr);
    int decoded = 0;
    while (decoded < lineLength) {
      const uint8_t b = bytes.Next();
      int count = 1;
      uint8_t value = b;
      if (b >= kCountMark) {
        count = b & kCountBits;
        value = bytes.Next();
      }
      count = std::min(count, lineLength - decoded);  // a run is cut at the end of its line
      writer.Emit(value, count);
      decoded += count;
    }
  }
}

long FileSize(GameFile file) {
  const long here = GameFileTell(file);
  GameFileSeek(file, 0, SEEK_END);
  const long size = GameFileTell(file);
  GameFileSeek(file, here, SEEK_SET);
  return size;
}

}  // namespace

bool DecodePcx(const char* fileName, int x, int y, uint8_t* destination, int pitch, int bytesPerPixel,
               int surfaceWidth, int surfaceHeight) {
  const char* shownName = fileName != nullptr ? fileName : "(null)";
  GameFile file = fileName != nullptr ? GameFileOpen(fileName, "rb") : nullptr;
  if (file == nullptr) {
    LogPrintf("Error opening pcx file : %s", shownName);
    return false;
  }
  LogPrintf("Started decoding pcx file : %s", shownName);
  const long size = FileSize(file);
  uint8_t header[kHeaderSize] = {};
  const size_t headerRead = GameFileRead(header, 1, kHeaderSize, file);
  if (headerRead != kHeaderSize || header[0] != kManufacturer) {
    LogPrintf("Invalid pcx file!!");
    GameFileClose(file);
    return false;
  }
  const PcxHeader h = ReadHeader(header);
  ByteSource bytes(file, size - kHeaderSize);
  DecodeRows(bytes, h, x, y, destination, pitch, bytesPerPixel, surfaceWidth, surfaceHeight);
  GameFileClose(file);
  LogPrintf("Finished decoding pcx file : %s", shownName);
  return true;
}
