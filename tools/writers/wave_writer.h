// SPDX-License-Identifier: GPL-2.0-or-later
// The RIFF WAVE writer: PCM files for test fixtures, fuzz seeds and the data generator's sounds.
#pragma once
#include <cstdint>
#include <vector>

namespace wavewriter {

// A PCM WAVE file (a 16-byte "fmt " chunk, then "data"). `values` are the stored sample values,
// interleaved when there is more than one channel, each written in `bits` / 8 little-endian bytes
// (8-bit files store them unsigned, 0 to 255; wider ones as two's complement).
std::vector<uint8_t> Encode(const std::vector<int32_t>& values, int channels = 1, int bits = 16,
                            uint32_t rate = 22050);

}  // namespace wavewriter
