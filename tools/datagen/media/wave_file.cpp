// SPDX-License-Identifier: GPL-2.0-or-later
// Our samples as WAVE files, reading WAVE files, and the resampler.
#include "media/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "writers/wave_writer.h"

namespace media {
namespace {

// Converts between mono float samples and 16-bit PCM WAVE bytes, and changes the rate of a float
// buffer. Decoding walks the RIFF chunks, holding the format until the data chunk arrives, then
// averages the channels into one. Resampling is independent of both and sums nearby input samples
// under a windowed sinc.
constexpr int kBitsPerSample = 16;
constexpr int kPcmFormat = 1;
constexpr int kSincHalfWidth = 16;  // taps each side of the resampling kernel

uint32_t GetU16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t GetU32(const uint8_t* p) { return GetU16(p) | (GetU16(p + 2) << 16); }

struct Format {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  int tag = 0;
};

}  // namespace

std::vector<uint8_t> EncodeWave(const synth::Buffer& samples, int rate) {
  std::vector<int32_t> values;
  values.reserve(samples.size());
  // The clamp is symmetrical: 1.5 is written as 32767 and -1.5 as -32767.
  for (float v : samples) values.push_back(static_cast<int32_t>(std::clamp(std::lround(v * 32767.0), -32767L, 32767L)));
  return wavewriter::Encode(values, 1, kBitsPerSample, static_cast<uint32_t>(rate));
}

bool DecodeWave(const std::vector<uint8_t>& bytes, synth::Buffer* samples, int* rate) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  Format format;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const size_t available = bytes.size() - pos - 8;
    // A stated size beyond the end of the bytes is cut to what is there, so a streamed file with a
    // placeholder length still decodes.
    const size_t size = std::min<size_t>(GetU32(chunk + 4), available);
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = {static_cast<int>(GetU16(body + 2)), static_cast<int>(GetU32(body + 4)),
                static_cast<int>(GetU16(body + 14)), static_cast<int>(GetU16(body))};
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Format starts as zeros, so a data chunk ahead of any usable format chunk is refused here.
      if (format.tag != kPcmFormat || format.bits != kBitsPerSample || format.rate <= 0 ||
          (format.channels != 1 && format.channels != 2)) {
        return false;
      }
      const size_t frameBytes = 2 * static_cast<size_t>(format.channels);
      const size_t frames = size / frameBytes;
      samples->assign(frames, 0.0f);
      for (size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < format.channels; ++c) {
          // The cast restores the sign: 0xFFFF becomes -1, not 65535.
          sum += static_cast<int16_t>(GetU16(body + i * frameBytes + 2 * c)) / 32768.0f;
        }
        (*samples)[i] = sum / format.channels;
      }
      *rate = format.rate;
      return true;
    }
    // Chunks are padded to an even length, so a body of 5 bytes advances by 14.
    pos += 8 + size + (size & 1);
  }
  return false;
}

synth::Buffer Resample(const synth::Buffer& samples, int fromRate, int toRate) {
  if (fromRate == toRate || samples.empty()) return samples;
  const double step = static_cast<double>(fromRate) / toRate;
  const double cutoff = std::min(1.0, 1.0 / step);  // lowered when going down in rate
  // Keeps the last output within the input: 5 samples at step 2 give 3 outputs, at 0, 2 and 4.
  const size_t count = static_cast<size_t>(std::floor((samples.size() - 1) / step)) + 1;
  synth::Buffer out(count, 0.0f);
  const long last = static_cast<long>(samples.size()) - 1;
  for (size_t i = 0; i < count; ++i) {
    const double centre = i * step;
    // For a centre of 10.5 the 32 taps run from -5 to 26; those before 0 or after the last sample
    // are skipped, which treats them as silence.
    const long first = static_cast<long>(std::floor(centre)) - kSincHalfWidth + 1;
    double sum = 0.0;
    for (long k = std::max(first, 0L); k <= std::min(first + 2 * kSincHalfWidth - 1, last); ++k) {
      const double x = centre - k;
      const double window = 0.5 + 0.5 * std::cos(synth::kPi * x / kSincHalfWidth);
      const double arg = synth::kPi * x * cutoff;
      // Avoids 0/0 where a tap falls right on the centre.
      const double sinc = std::fabs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
      // The cutoff factor offsets the wider sinc when going down in rate, which would otherwise
      // raise the level.
      sum += samples[k] * cutoff * sinc * window;
    }
    out[i] = static_cast<float>(sum);
  }
  return out;
}

}  // namespace media
