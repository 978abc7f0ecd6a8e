// SPDX-License-Identifier: GPL-2.0-or-later
// The display's pixel loops: memcpy rows, branch-free keyed rows (vector compare-and-select on x86
// machines with AVX2 or SSE4.1, pixel by pixel elsewhere), nearest-neighbour stretch, fills.
#include "platform/display/display_blit.h"

#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#define OMBRIX_WIDE_KEYED_LOOPS 1
#include <immintrin.h>
#endif

namespace displayblit {
namespace {

uint32_t Load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void Store32(uint8_t* p, uint32_t value) { std::memcpy(p, &value, sizeof value); }

uint32_t Load24(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}

// Writes the source pixel over the destination unless it equals the key, without a branch.
void KeyedPixel32(uint8_t* d, const uint8_t* s, uint32_t key) {
  const uint32_t value = Load32(s);
  const uint32_t take = 0u - static_cast<uint32_t>(value != key);
  Store32(d, (value & take) | (Load32(d) & ~take));
}

void KeyedPixel24(uint8_t* d, const uint8_t* s, uint32_t key) {
  const uint32_t value = Load24(s);
  const uint8_t take = static_cast<uint8_t>(0u - static_cast<uint32_t>(value != key));
  for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>((s[i] & take) | (d[i] & ~take));
}

#if defined(OMBRIX_WIDE_KEYED_LOOPS)
__m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(uint8_t* p, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value); }

// Keyed rows eight 4-byte pixels at a time, for machines with AVX2.
__attribute__((target("avx2"))) inline void Keyed8(uint8_t* d, const uint8_t* s, const uint32_t key, __m256i* out) {
  const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  *out = _mm256_blendv_epi8(from, under, _mm256_cmpeq_epi32(from, _mm256_set1_epi32(static_cast<int>(key))));
}

// Rows of 9 to 24 pixels (tiles, cursors) in two or three groups, without a loop within the row,
// two rows at a time so that the loads of both go ahead of the stores.
template <int kGroups>
__attribute__((target("avx2"))) void KeyedShortRows32Avx2(const PixelArea& dst, const PixelArea& src, uint32_t key) {
  const int end = dst.width * 4 - 32;
  uint8_t* d = dst.first;
  const uint8_t* s = src.first;
  auto row = [end, key](uint8_t* to, const uint8_t* from, __m256i* out) __attribute__((target("avx2"))) {
    Keyed8(to, from, key, &out[0]);
    if (kGroups == 3) Keyed8(to + 32, from + 32, key, &out[1]);
    Keyed8(to + end, from + end, key, &out[2]);
  };
  auto store = [end](uint8_t* to, const __m256i* out) __attribute__((target("avx2"))) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), out[0]);
    if (kGroups == 3) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32), out[1]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + end), out[2]);
  };
  int y = 0;
  for (; y + 2 <= dst.height; y += 2, d += 2 * dst.pitch, s += 2 * src.pitch) {
    __m256i a[3], b[3];
    row(d, s, a);
    row(d + dst.pitch, s + src.pitch, b);
    store(d, a);
    store(d + dst.pitch, b);
  }
  if (y < dst.height) {
    __m256i a[3];
    row(d, s, a);
    store(d, a);
  }
}

// Longer rows: whole groups, then one last group ending at the row's end. That group may cover
// pixels of the one before; it is worked out from the row as it was before any store, so both give
// those pixels the same value (source and destination never share memory).
__attribute__((target("avx2"))) void KeyedRows32Avx2(const PixelArea& dst, const PixelArea& src, uint32_t key) {
  const int rowBytes = dst.width * 4;
  if (rowBytes > 32 && rowBytes <= 64) {
    KeyedShortRows32Avx2<2>(dst, src, key);
    return;
  }
  if (rowBytes > 64 && rowBytes <= 96) {
    KeyedShortRows32Avx2<3>(dst, src, key);
    return;
  }
  const int whole = rowBytes / 32 * 32;
  for (int y = 0; y < dst.height; ++y) {
    uint8_t* d = dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch;
    const uint8_t* s = src.first + static_cast<std::ptrdiff_t>(y) * src.pitch;
    __m256i last, out;
    Keyed8(d + rowBytes - 32, s + rowBytes - 32, key, &last);
    for (int x = 0; x < whole; x += 32) {
      Keyed8(d + x, s + x, key, &out);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + rowBytes - 32), last);
  }
}

// Sixteen 3-byte pixels at a time for machines with SSE4.1: each quarter of the 48 bytes is spread
// to four 4-byte lanes and compared whole, and the lane results are gathered back onto the bytes.
struct Shuffles24 {
  __m128i spread, gather[6];
};
__attribute__((target("sse4.1"))) Shuffles24 MakeShuffles24() {
  Shuffles24 t;
  alignas(16) int8_t spread[16], gather[6][16];
  for (int i = 0; i < 16; ++i) spread[i] = static_cast<int8_t>(i % 4 == 3 ? -1 : i / 4 * 3 + i % 4);
  // Mask byte j of the 48 comes from quarter j / 12, lane (j % 12) / 3; each output vector takes
  // its bytes from two quarters, one shuffle each.
  for (int v = 0; v < 3; ++v) {
    for (int part = 0; part < 2; ++part) {
      const int quarter = v + part;  // vector v holds bytes of quarters v and v + 1
      for (int i = 0; i < 16; ++i) {
        const int j = 16 * v + i;
        gather[2 * v + part][i] = static_cast<int8_t>(j / 12 == quarter ? (j % 12) / 3 * 4 : -1);
      }
    }
  }
  t.spread = _mm_load_si128(reinterpret_cast<const __m128i*>(spread));
  for (int k = 0; k < 6; ++k) t.gather[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(gather[k]));
  return t;
}

struct Out24 {
  __m128i v0, v1, v2;
};

__attribute__((target("sse4.1"))) inline __m128i Lanes(__m128i quarter, const Shuffles24& t, __m128i keys) {
  return _mm_cmpeq_epi32(_mm_shuffle_epi8(quarter, t.spread), keys);
}

__attribute__((target("sse4.1"))) inline __m128i Keyed16Part(__m128i from, const uint8_t* d, __m128i a, __m128i ga,
                                                           __m128i b, __m128i gb) {
  const __m128i isKey = _mm_or_si128(_mm_shuffle_epi8(a, ga), _mm_shuffle_epi8(b, gb));
  return _mm_blendv_epi8(from, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d)), isKey);
}

__attribute__((target("sse4.1"))) inline Out24 Keyed16(uint8_t* d, const uint8_t* s, const Shuffles24& t, __m128i keys) {
  const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
  const __m128i s2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
  const __m128i l0 = Lanes(s0, t, keys);
  const __m128i l1 = Lanes(_mm_alignr_epi8(s1, s0, 12), t, keys);
  const __m128i l2 = Lanes(_mm_alignr_epi8(s2, s1, 8), t, keys);
  const __m128i l3 = Lanes(_mm_srli_si128(s2, 4), t, keys);
  return Out24{Keyed16Part(s0, d, l0, t.gather[0], l1, t.gather[1]),
               Keyed16Part(s1, d + 16, l1, t.gather[2], l2, t.gather[3]),
               Keyed16Part(s2, d + 32, l2, t.gather[4], l3, t.gather[5])};
}

// Eight 3-byte pixels (24 bytes): the first two quarters of a sixteen, for the ends of rows.
__attribute__((target("sse4.1"))) inline Out24 Keyed8x24(uint8_t* d, const uint8_t* s, const Shuffles24& t, __m128i keys) {
  const __m128i s0 = Load(s);
  const __m128i s1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 16));
  const __m128i l0 = Lanes(s0, t, keys);
  const __m128i l1 = Lanes(_mm_alignr_epi8(s1, s0, 12), t, keys);
  const __m128i under1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + 16));
  return Out24{Keyed16Part(s0, d, l0, t.gather[0], l1, t.gather[1]),
               _mm_blendv_epi8(s1, under1, _mm_shuffle_epi8(l1, t.gather[2])), _mm_setzero_si128()};
}

__attribute__((target("sse4.1"))) inline void Store8x24(uint8_t* d, const Out24& out) {
  Store(d, out.v0);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), out.v1);
}

__attribute__((target("sse4.1"))) inline void Store24(uint8_t* d, const Out24& out) {
  Store(d, out.v0);
  Store(d + 16, out.v1);
  Store(d + 32, out.v2);
}

// Rows of sixteens, ended as the 4-byte rows are: the last group (eight or sixteen pixels ending at
// the row's end) is worked out before any store of the row and stored last.
__attribute__((target("sse4.1"))) void KeyedRows24Sse41(const PixelArea& dst, const PixelArea& src, uint32_t key) {
  static const Shuffles24 t = MakeShuffles24();
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
  const int rowBytes = dst.width * 3;
  const int whole = rowBytes / 48 * 48;
  const bool shortEnd = rowBytes - whole <= 24;  // at most 8 pixels after the last sixteen
  for (int y = 0; y < dst.height; ++y) {
    uint8_t* d = dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch;
    const uint8_t* s = src.first + static_cast<std::ptrdiff_t>(y) * src.pitch;
    if (shortEnd) {
      const Out24 last = Keyed8x24(d + rowBytes - 24, s + rowBytes - 24, t, keys);
      for (int x = 0; x < whole; x += 48) Store24(d + x, Keyed16(d + x, s + x, t, keys));
      Store8x24(d + rowBytes - 24, last);
    } else {
      const Out24 last = Keyed16(d + rowBytes - 48, s + rowBytes - 48, t, keys);
      for (int x = 0; x < whole; x += 48) Store24(d + x, Keyed16(d + x, s + x, t, keys));
      Store24(d + rowBytes - 48, last);
    }
  }
}

// False when the rows are too narrow for a group; the caller then goes pixel by pixel.
bool KeyedRowsFast(const PixelArea& dst, const PixelArea& src, int bytesPerPixel, uint32_t key) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  static const bool sse41 = __builtin_cpu_supports("sse4.1");
  if (bytesPerPixel == 4 && dst.width >= 8 && avx2) {
    KeyedRows32Avx2(dst, src, key);
    return true;
  }
  if (bytesPerPixel == 3 && dst.width >= 16 && sse41) {
    KeyedRows24Sse41(dst, src, key);
    return true;
  }
  return false;
}
#else
bool KeyedRowsFast(const PixelArea&, const PixelArea&, int, uint32_t) { return false; }
#endif

// Byte offsets of the source columns for each destination column (reused between calls).
const std::vector<int>& StretchColumns(int dstWidth, int srcWidth, int bytesPerPixel) {
  static std::vector<int> columns;
  columns.resize(static_cast<size_t>(dstWidth));
  for (int x = 0; x < dstWidth; ++x) {
    const int64_t sx = (2 * static_cast<int64_t>(x) + 1) * srcWidth / (2 * static_cast<int64_t>(dstWidth));
    columns[static_cast<size_t>(x)] = static_cast<int>(sx) * bytesPerPixel;
  }
  return columns;
}

int StretchRow(int y, int dstHeight, int srcHeight) {
  return static_cast<int>((2 * static_cast<int64_t>(y) + 1) * srcHeight / (2 * static_cast<int64_t>(dstHeight)));
}

}  // namespace

uint32_t PixelMask(int bytesPerPixel) { return bytesPerPixel == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu; }

uint32_t ReadPixel(const uint8_t* pixel, int bytesPerPixel) {
  return bytesPerPixel == 4 ? Load32(pixel) : Load24(pixel);
}

void CopyRows(const PixelArea& dst, const PixelArea& src, int bytesPerPixel) {
  const size_t rowBytes = static_cast<size_t>(dst.width) * static_cast<size_t>(bytesPerPixel);
  // Moving down within the same memory: last row first. Otherwise first row first, the order the
  // memory prefetcher follows best.
  const std::ptrdiff_t span = static_cast<std::ptrdiff_t>(dst.height - 1) * dst.pitch + static_cast<std::ptrdiff_t>(rowBytes);
  const std::ptrdiff_t srcSpan = static_cast<std::ptrdiff_t>(dst.height - 1) * src.pitch + static_cast<std::ptrdiff_t>(rowBytes);
  const bool overlap = dst.first < src.first + srcSpan && src.first < dst.first + span;
  const bool upwards = overlap && dst.first > src.first;
  for (int i = 0; i < dst.height; ++i) {
    const int y = upwards ? dst.height - 1 - i : i;
    std::memmove(dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch, src.first + static_cast<std::ptrdiff_t>(y) * src.pitch,
                 rowBytes);
  }
}

void CopyKeyedRows(const PixelArea& dst, const PixelArea& src, int bytesPerPixel, uint32_t key) {
  key &= PixelMask(bytesPerPixel);
  if (KeyedRowsFast(dst, src, bytesPerPixel, key)) return;
  for (int y = 0; y < dst.height; ++y) {
    uint8_t* d = dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch;
    const uint8_t* s = src.first + static_cast<std::ptrdiff_t>(y) * src.pitch;
    if (bytesPerPixel == 4) {
      for (int x = 0; x < dst.width; ++x) KeyedPixel32(d + 4 * x, s + 4 * x, key);
    } else {
      for (int x = 0; x < dst.width; ++x) KeyedPixel24(d + 3 * x, s + 3 * x, key);
    }
  }
}

void Stretch(const PixelArea& dst, const PixelArea& src, int bytesPerPixel, bool keyed, uint32_t key) {
  key &= PixelMask(bytesPerPixel);
  const std::vector<int>& columns = StretchColumns(dst.width, src.width, bytesPerPixel);
  const size_t rowBytes = static_cast<size_t>(dst.width) * static_cast<size_t>(bytesPerPixel);
  int previousRow = -1;
  for (int y = 0; y < dst.height; ++y) {
    uint8_t* d = dst.first + static_cast<std::ptrdiff_t>(y) * dst.pitch;
    const int row = StretchRow(y, dst.height, src.height);
    if (!keyed && row == previousRow) {  // a repeated source row: the row above is already it
      std::memcpy(d, d - dst.pitch, rowBytes);
      continue;
    }
    previousRow = row;
    const uint8_t* s = src.first + static_cast<std::ptrdiff_t>(row) * src.pitch;
    if (keyed && bytesPerPixel == 4) {
      for (int x = 0; x < dst.width; ++x) KeyedPixel32(d + 4 * x, s + columns[static_cast<size_t>(x)], key);
    } else if (keyed) {
      for (int x = 0; x < dst.width; ++x) KeyedPixel24(d + 3 * x, s + columns[static_cast<size_t>(x)], key);
    } else if (bytesPerPixel == 4) {
      for (int x = 0; x < dst.width; ++x) std::memcpy(d + 4 * x, s + columns[static_cast<size_t>(x)], 4);
    } else {
      for (int x = 0; x < dst.width; ++x) std::memcpy(d + 3 * x, s + columns[static_cast<size_t>(x)], 3);
    }
  }
}

void Fill(const PixelArea& dst, int bytesPerPixel, uint32_t colour) {
  if (dst.width <= 0 || dst.height <= 0) return;
  uint8_t bytes[4];
  std::memcpy(bytes, &colour, sizeof bytes);
  const size_t rowBytes = static_cast<size_t>(dst.width) * static_cast<size_t>(bytesPerPixel);
  // The game fills with black every pass of its loop (the camera's noise): one byte value is a memset.
  const bool oneByte = bytes[0] == bytes[1] && bytes[1] == bytes[2] && (bytesPerPixel == 3 || bytes[2] == bytes[3]);
  uint8_t* first = dst.first;
  if (oneByte) {
    std::memset(first, bytes[0], rowBytes);
  } else if (bytesPerPixel == 4) {
    for (int x = 0; x < dst.width; ++x) Store32(first + 4 * x, colour);
  } else {
    for (int x = 0; x < dst.width; ++x) std::memcpy(first + 3 * x, bytes, 3);
  }
  // Every other row is the first one again.
  for (int y = 1; y < dst.height; ++y) std::memcpy(first + static_cast<std::ptrdiff_t>(y) * dst.pitch, first, rowBytes);
}

}  // namespace displayblit
