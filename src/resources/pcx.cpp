// SPDX-License-Identifier: GPL-2.0-or-later
// The PCX decoder: run-length encoded planes straight into locked surface memory, in one pass over
// the file, read in 2048-byte blocks.
#include "resources/pcx.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "common/log.h"
#include "resources/game_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kHeaderSize = 128;
constexpr int kBufferSize = 2048;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kCountMark = 0xC0;  // a byte with both top bits set is a count byte
constexpr uint8_t kCountBits = 0x3F;
static_assert(std::endian::native == std::endian::little, "run words take the pixel byte as their low byte");
constexpr uint32_t kAllButLowByte = 0xFFFFFF00u;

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

// A column limit held to 0..width (0 for an image without width).
int ColumnWithin(int64_t column, int width) {
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(column, 0), std::max(width, 0)));
}

// Where the decoded bytes go: the surface and the part of each plane's line that lands in it.
struct Target {
  uint8_t* destination;  // null: nothing is written
  int pitch;
  int bytesPerPixel;
  int x;
  int64_t y;
  int64_t firstRow, lastRow;  // image rows that are decoded ([0, lastRow)) and the first one written
  int firstColumn, endColumn;  // columns of a plane's line that are written ([first, end))
};

// Decodes the data stream. Bytes are taken from a 2048-byte buffer that is refilled from its start
// when used up. Once the file is exhausted the refills read nothing and the bytes already in the
// buffer are taken again (deliberate: a truncated image completes with garbage); the buffer starts
// zeroed, so every byte taken is one the buffer holds. A run carries over from one plane to the next
// and is cut at the end of its scan line.
class Decoder {
 public:
  Decoder(GameFile file, long remaining) : file_(file), remaining_(remaining) { Fill(); }

  void Run(const PcxHeader& h, const Target& t);

 private:
  void Fill() {
    const long wanted = std::min<long>(kBufferSize, std::max<long>(remaining_, 0));
    // A short read leaves the older bytes in place, as a refill of nothing does.
    if (wanted > 0) GameFileRead(buffer_, 1, static_cast<size_t>(wanted), file_);
    remaining_ -= wanted;
    // From here on the buffer never changes again: the stream is its bytes over and over.
    if (remaining_ <= 0) frozen_ = true;
    in_ = buffer_;
  }
  // Emits `count` bytes to out, out + step, ... (the parts of a plane's line that land in the surface).
  template <int kStride>
  void Write(uint8_t* out, int stride, int count);
  // Consumes `count` bytes of the stream's output without writing them.
  void Skip(int64_t count);
  template <typename Literal, typename RunOf>
  void Walk(int64_t count, bool skipping, Literal literal, RunOf run);
  // The token whose first byte is the buffer's last one; `straddled` when its value came from the refill.
  void LastToken(int* count, uint8_t* value, bool* straddled);
  bool PassStart(int state, int64_t* skipping);
  void MeasurePasses();

  GameFile file_;
  long remaining_;
  bool frozen_ = false;
  bool stopped_ = false;  // nothing the stream holds can complete the image any more
  const uint8_t* in_ = nullptr;
  int pending_ = 0;  // what is left of a run that reached past the last part
  uint8_t pendingValue_ = 0;
  // For a frozen buffer: the bytes one pass over it emits, and the state the next pass starts in, for
  // a pass that starts at byte 0 (state 0) or at byte 1 after a run whose value was byte 0 (state 1).
  bool measured_ = false;
  int passEmits_[2] = {};
  int passNext_[2] = {};
  uint8_t buffer_[kBufferSize] = {};
};

void Decoder::MeasurePasses() {
  for (int state = 0; state < 2; ++state) {
    int at = state, emitted = 0;
    while (at < kBufferSize) {
      const uint8_t b = buffer_[at];
      emitted += b >= kCountMark ? b & kCountBits : 1;
      at += b >= kCountMark ? 2 : 1;
    }
    passEmits_[state] = emitted;
    passNext_[state] = at - kBufferSize;
  }
  measured_ = true;
}

// At the start of a pass over a frozen buffer. False when no pass from here on emits anything: the
// image could never be completed. When skipping, whole passes are taken at once, as long as all they
// emit is skipped (so no run reaches past the skip); the stream then goes on exactly where the
// pass-by-pass decode would.
bool Decoder::PassStart(int state, int64_t* skipping) {
  if (!frozen_) return true;
  if (!measured_) MeasurePasses();
  const auto silent = [this](int s) { return passEmits_[s] == 0 && passEmits_[passNext_[s]] == 0; };
  if (silent(state)) return false;
  if (skipping == nullptr) return true;
  int64_t left = *skipping;
  while (passEmits_[state] <= left) {
    const int next = passNext_[state];
    if (next == state) {
      left %= passEmits_[state];
    } else if (passNext_[next] == state) {  // two passes bring the same state back
      left %= int64_t{passEmits_[state]} + passEmits_[next];
    }
    if (passEmits_[state] > left) break;
    left -= passEmits_[state];
    state = next;
    if (silent(state)) return false;
  }
  in_ = buffer_ + state;
  *skipping = left;
  return true;
}

void Decoder::LastToken(int* count, uint8_t* value, bool* straddled) {
  const uint8_t b = *in_++;
  *straddled = false;
  if (b < kCountMark) {
    *count = 1;
    *value = b;
    return;
  }
  *count = b & kCountBits;
  Fill();
  *straddled = true;
  *value = *in_++;
}

// The one walk over the stream's tokens for Write and Skip: hands each literal byte to `literal` and
// each run (cut to what is wanted; the rest is kept pending) to `run`. A skip takes whole passes over
// a frozen buffer at once.
template <typename Literal, typename RunOf>
void Decoder::Walk(int64_t count, bool skipping, Literal literal, RunOf run) {
  if (pending_ > 0) {
    const int n = static_cast<int>(std::min<int64_t>(pending_, count));
    run(pendingValue_, n);
    pending_ -= n;
    count -= n;
  }
  const auto take = [&](int n, uint8_t value) {
    if (n > count) {
      pending_ = static_cast<int>(n - count);
      pendingValue_ = value;
      n = static_cast<int>(count);
    }
    run(value, n);
    count -= n;
  };
  const uint8_t* const end = buffer_ + kBufferSize;
  while (count > 0) {
    // Both bytes of a run are in the buffer up to its last byte.
    const uint8_t* in = in_;
    const uint8_t* const safe = end - 1;
    while (count > 0 && in < safe) {
      const uint8_t b = *in++;
      if (b < kCountMark) {
        literal(b);
        --count;
        continue;
      }
      const uint8_t value = *in++;
      take(b & kCountBits, value);
    }
    in_ = in;
    if (count == 0) return;
    if (in_ == end) {
      Fill();
      if (!PassStart(0, skipping ? &count : nullptr)) {
        stopped_ = true;
        return;
      }
      continue;
    }
    int n;
    uint8_t value;
    bool straddled;
    LastToken(&n, &value, &straddled);
    take(n, value);
    if (straddled && !PassStart(1, skipping && count > 0 ? &count : nullptr)) {
      stopped_ = true;
      return;
    }
  }
}

template <int kStride>
void Decoder::Write(uint8_t* out, int stride, int count) {
  const ptrdiff_t step = kStride != 0 ? kStride : stride;
  const auto fill = [step](uint8_t* to, uint8_t value, int n) {
    if constexpr (kStride == 4) {
      // A run in 32-bit words whose low byte is ours: the other three bytes are written back as they
      // were. Every word but the last lies within the run's pixels; the last one is a byte store.
      if (n <= 0) return to;
      int i = 0;
#if defined(__SSE2__)
      const __m128i keep = _mm_set1_epi32(static_cast<int>(kAllButLowByte));
      const __m128i fill = _mm_set1_epi32(value);
      for (; i + 4 < n; i += 4) {
        __m128i* const at = reinterpret_cast<__m128i*>(to + 4 * i);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(at), keep), fill));
      }
#endif
      for (; i + 1 < n; ++i) {
        uint32_t word;
        std::memcpy(&word, to + 4 * i, sizeof word);
        word = (word & kAllButLowByte) | value;
        std::memcpy(to + 4 * i, &word, sizeof word);
      }
      to[4 * (n - 1)] = value;
      return to + 4 * n;
    }
    for (int i = 0; i < n; ++i, to += step) *to = value;
    return to;
  };
  Walk(
      count, false,
      [&](uint8_t b) {
        *out = b;
        out += step;
      },
      [&](uint8_t value, int n) { out = fill(out, value, n); });
}

void Decoder::Skip(int64_t count) {
  Walk(count, true, [](uint8_t) {}, [](uint8_t, int) {});
}

void Decoder::Run(const PcxHeader& h, const Target& t) {
  if (h.bytesPerLine <= 0 || h.planes <= 0) return;  // lines of no bytes take nothing from the stream
  const int64_t lineLength = int64_t{h.bytesPerLine} * h.planes;
  // The written columns of a plane's line, and the planes the surface's pixel has a byte for.
  const int first = std::min(t.firstColumn, h.bytesPerLine);
  const int end = std::max(first, std::min(t.endColumn, h.bytesPerLine));
  const int writtenPlanes = std::min(h.planes, std::max(t.bytesPerPixel, 0));
  // Nothing is written after the last row's plane 0, so decoding stops there; an image that writes
  // nothing at all is not decoded.
  if (t.destination == nullptr || first == end || writtenPlanes == 0 || t.firstRow >= t.lastRow) return;
  for (int64_t row = 0; row < t.lastRow && !stopped_; ++row) {
    if (row < t.firstRow) {
      Skip(lineLength);
      pending_ = 0;  // a run is cut at the end of its line
      continue;
    }
    uint8_t* const rowStart = t.destination + static_cast<ptrdiff_t>(t.y + row) * t.pitch +
                              (static_cast<ptrdiff_t>(t.x) + first) * t.bytesPerPixel;
    // Planes without a byte in the pixel come first in the line: skipped in one go.
    int64_t skip = int64_t{h.planes - writtenPlanes} * h.bytesPerLine;
    for (int plane = writtenPlanes - 1; plane >= 0 && !stopped_; --plane) {
      Skip(skip + first);
      if (stopped_) break;
      uint8_t* const out = rowStart + plane;
      if (t.bytesPerPixel == 4) {
        Write<4>(out, 4, end - first);
      } else if (t.bytesPerPixel == 3) {
        Write<3>(out, 3, end - first);
      } else {
        Write<0>(out, t.bytesPerPixel, end - first);
      }
      skip = h.bytesPerLine - end;
    }
    if (row + 1 == t.lastRow) break;
    Skip(skip);
    pending_ = 0;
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
  Target t;
  t.destination = destination;
  t.pitch = pitch;
  t.bytesPerPixel = bytesPerPixel;
  t.x = x;
  t.y = y;
  // In 64 bits: a position far outside the surface must not wrap round into it.
  t.firstRow = std::max<int64_t>(0, -int64_t{y});
  t.lastRow = std::min<int64_t>(h.height, int64_t{surfaceHeight} - y);  // nothing below the surface
  t.firstColumn = ColumnWithin(-int64_t{x}, h.width);
  t.endColumn = ColumnWithin(int64_t{surfaceWidth} - x, h.width);
  Decoder decoder(file, size - kHeaderSize);
  decoder.Run(h, t);
  GameFileClose(file);
  LogPrintf("Finished decoding pcx file : %s", shownName);
  return true;
}
