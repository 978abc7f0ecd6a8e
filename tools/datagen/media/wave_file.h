// SPDX-License-Identifier: GPL-2.0-or-later
// RIFF WAVE files of 16-bit PCM: our samples as the WAVE writer's values, reading a speech
// synthesiser's output, and changing a recording's rate.
#pragma once
#include <cstdint>
#include <vector>

#include "media/synth.h"

namespace media {

// Mono 16-bit PCM at `rate`; values are rounded and held inside -32767..32767.
std::vector<uint8_t> EncodeWave(const synth::Buffer& samples, int rate);
// Reads 16-bit PCM (mono, or stereo mixed down) from any RIFF WAVE layout with a "fmt " and a
// "data" chunk. A data chunk that claims more bytes than the file holds (a streamed header) is
// read up to the end of the file. False for anything else.
bool DecodeWave(const std::vector<uint8_t>& bytes, synth::Buffer* samples, int* rate);
// Band-limited change of rate (windowed sinc); the same rate returns a copy.
synth::Buffer Resample(const synth::Buffer& samples, int fromRate, int toRate);

}  // namespace media
