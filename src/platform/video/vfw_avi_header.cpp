// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the stream header and format of an AVI file's first video stream from its RIFF chunks.
#include "platform/video/vfw_avi_header.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr FOURCC kRiff = MakeFourCC('R', 'I', 'F', 'F');
constexpr FOURCC kAvi = MakeFourCC('A', 'V', 'I', ' ');
constexpr FOURCC kList = MakeFourCC('L', 'I', 'S', 'T');
constexpr FOURCC kHdrl = MakeFourCC('h', 'd', 'r', 'l');
constexpr FOURCC kStrl = MakeFourCC('s', 't', 'r', 'l');
constexpr FOURCC kStrh = MakeFourCC('s', 't', 'r', 'h');
constexpr FOURCC kStrf = MakeFourCC('s', 't', 'r', 'f');
constexpr FOURCC kStrn = MakeFourCC('s', 't', 'r', 'n');
constexpr size_t kChunkHeader = 8;
constexpr size_t kStreamHeaderMin = 48;     // up to dwSampleSize; the frame rectangle may be missing
constexpr size_t kMaxHeaderList = 1 << 20;  // header lists are a few kilobytes

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// One chunk inside a span of bytes; false when its header or body would run past the span.
struct Chunk {
  FOURCC id = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
};
bool NextChunk(const uint8_t*& at, const uint8_t* end, Chunk* chunk) {
  if (static_cast<size_t>(end - at) < kChunkHeader) return false;
  chunk->id = Read32(at);
  chunk->size = Read32(at + 4);
  chunk->body = at + kChunkHeader;
  if (chunk->size > static_cast<size_t>(end - chunk->body)) return false;
  const size_t padded = chunk->size + (chunk->size & 1);  // chunks are word aligned
  at = chunk->body + std::min(padded, static_cast<size_t>(end - chunk->body));
  return true;
}

// The file's field order differs from the service's record: initial frames come before the scale.
void FillStreamInfo(const Chunk& strh, AVISTREAMINFOA* info) {
  const uint8_t* p = strh.body;
  *info = AVISTREAMINFOA{};
  info->fccType = Read32(p);
  info->fccHandler = Read32(p + 4);
  info->dwFlags = Read32(p + 8);
  info->wPriority = Read16(p + 12);
  info->wLanguage = Read16(p + 14);
  info->dwInitialFrames = Read32(p + 16);
  info->dwScale = Read32(p + 20);
  info->dwRate = Read32(p + 24);
  info->dwStart = Read32(p + 28);
  info->dwLength = Read32(p + 32);
  info->dwSuggestedBufferSize = Read32(p + 36);
  info->dwQuality = Read32(p + 40);
  info->dwSampleSize = Read32(p + 44);
  if (strh.size >= kStreamHeaderMin + 8) {
    info->rcFrame.left = static_cast<int16_t>(Read16(p + 48));
    info->rcFrame.top = static_cast<int16_t>(Read16(p + 50));
    info->rcFrame.right = static_cast<int16_t>(Read16(p + 52));
    info->rcFrame.bottom = static_cast<int16_t>(Read16(p + 54));
  }
}

bool ParseStreamList(const uint8_t* at, const uint8_t* end, AviVideoHeader* header) {
  Chunk chunk;
  bool video = false, haveFormat = false;
  AVISTREAMINFOA info;
  std::vector<uint8_t> format;
  while (NextChunk(at, end, &chunk)) {
    if (chunk.id == kStrh && chunk.size >= kStreamHeaderMin) {
      FillStreamInfo(chunk, &info);
      video = info.fccType == streamtypeVIDEO;
    } else if (chunk.id == kStrf && !haveFormat) {
      format.assign(chunk.body, chunk.body + chunk.size);
      haveFormat = true;
    } else if (chunk.id == kStrn) {
      const size_t n = std::min(chunk.size, sizeof info.szName - 1);
      std::memcpy(info.szName, chunk.body, n);
      info.szName[n] = 0;
    }
  }
  if (!video || format.size() < sizeof(BITMAPINFOHEADER)) return false;
  header->info = info;
  header->format = std::move(format);
  return true;
}

}  // namespace

bool ParseAviHeaderList(const uint8_t* data, size_t size, AviVideoHeader* header) {
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  Chunk chunk;
  while (NextChunk(at, end, &chunk)) {
    if (chunk.id != kList || chunk.size < 4 || Read32(chunk.body) != kStrl) continue;
    if (ParseStreamList(chunk.body + 4, chunk.body + chunk.size, header)) return true;
  }
  return false;
}

bool ReadAviVideoHeader(std::FILE* file, AviVideoHeader* header) {
  uint8_t bytes[12];
  if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
  if (Read32(bytes) != kRiff || Read32(bytes + 8) != kAvi) return false;
  // The header list comes first; walk the top-level chunks until it.
  for (;;) {
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    const uint32_t id = Read32(bytes), size = Read32(bytes + 4);
    if (id == kList && Read32(bytes + 8) == kHdrl) {
      if (size < 4) return false;
      std::vector<uint8_t> list(std::min<size_t>(size - 4, kMaxHeaderList));
      const size_t got = std::fread(list.data(), 1, list.size(), file);
      return ParseAviHeaderList(list.data(), got, header);
    }
    // Skip this chunk: 4 of its bytes were read already as a list type.
    const long skip = static_cast<long>(size) + static_cast<long>(size & 1) - 4;
    if (std::fseek(file, skip, SEEK_CUR) != 0) return false;
  }
}
