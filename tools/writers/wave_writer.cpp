// SPDX-License-Identifier: GPL-2.0-or-later
// RIFF WAVE files of PCM samples.
#include "writers/wave_writer.h"

namespace wavewriter {
namespace {

// Writes integer samples as a PCM WAVE file in one pass, front to back. The sizes are worked out
// from the number of values before the first byte is written, since the RIFF and data headers
// carry them ahead of the samples.
constexpr uint32_t kFormatChunkBytes = 16;
constexpr uint32_t kPcmFormat = 1;
// 4 + (8 + 16) + 8 = 36.
constexpr uint32_t kHeaderAfterSize = 36;  // "WAVE", the format chunk and the data chunk's header

// Keeps only the low bytes, lowest first: -2 in two bytes is FE FF.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> Encode(const std::vector<int32_t>& values, int channels, int bits, uint32_t rate) {
  const int valueBytes = bits / 8;
  // A frame is one value for each channel: 16-bit stereo takes 4 bytes, so 88200 a second at
  // 22050.
  const uint32_t frameBytes = static_cast<uint32_t>(valueBytes * channels);
  const uint32_t dataBytes = static_cast<uint32_t>(values.size() * valueBytes);
  std::vector<uint8_t> out;
  out.reserve(kHeaderAfterSize + 8 + dataBytes);
  PutTag(out, "RIFF");
  PutLe(out, kHeaderAfterSize + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, kFormatChunkBytes, 4);
  PutLe(out, kPcmFormat, 2);
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * frameBytes, 4);
  PutLe(out, frameBytes, 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  PutTag(out, "data");
  PutLe(out, dataBytes, 4);
  for (int32_t value : values) PutLe(out, static_cast<uint32_t>(value), valueBytes);
  return out;
}

}  // namespace wavewriter
