// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's file reading: whole sound files into memory, and RIFF WAVE samples through SDL's loader
// into 16-bit mono or stereo frames of our own.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/sound/sound_kit_internal.h"
#include "platform/core/core_files.h"

namespace kit::internal {
namespace {

constexpr long kMaxSoundFileBytes = 64L << 20;  // far beyond any sound of the game

// One stored sample value of the loader's output format, in 16-bit units.
int16_t ReadValue(const uint8_t* at, SDL_AudioFormat format) {
  switch (format) {
    case AUDIO_U8: return static_cast<int16_t>((at[0] - 128) * 256);
    case AUDIO_S8: return static_cast<int16_t>(static_cast<int8_t>(at[0]) * 256);
    case AUDIO_S16LSB: return static_cast<int16_t>(at[0] | (at[1] << 8));
    case AUDIO_S32LSB: return static_cast<int16_t>(at[2] | (at[3] << 8));
    case AUDIO_F32LSB: {
      const uint32_t bits = at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      if (!(value == value)) value = 0;  // NaN
      value = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
      return static_cast<int16_t>(value * 32767.0f);
    }
    default: return 0;
  }
}

bool KnownFormat(SDL_AudioFormat format) {
  return format == AUDIO_U8 || format == AUDIO_S8 || format == AUDIO_S16LSB || format == AUDIO_S32LSB ||
         format == AUDIO_F32LSB;
}

// Keeps the first two channels of a file with more (mono and stereo files keep all of theirs).
std::shared_ptr<SampleData> ConvertFrames(const SDL_AudioSpec& spec, const uint8_t* data, uint32_t length,
                                          bool loop) {
  auto sample = std::make_shared<SampleData>();
  const int fileChannels = spec.channels;
  const size_t valueBytes = SDL_AUDIO_BITSIZE(spec.format) / 8;
  const size_t frameBytes = valueBytes * static_cast<size_t>(fileChannels);
  const size_t frames = length / frameBytes;
  sample->channels = fileChannels >= 2 ? 2 : 1;
  sample->loop = loop;
  sample->frames.reserve(frames * static_cast<size_t>(sample->channels));
  for (size_t frame = 0; frame < frames; ++frame)
    for (int channel = 0; channel < sample->channels; ++channel)
      sample->frames.push_back(ReadValue(data + frame * frameBytes + static_cast<size_t>(channel) * valueBytes,
                                         spec.format));
  return sample;
}

}  // namespace

bool ReadSoundFile(const char* gameName, std::vector<uint8_t>* bytes, int* error) {
  std::FILE* file = gameName != nullptr ? HostOpen(gameName, "rb") : nullptr;
  if (file == nullptr) {
    *error = kFileNotFound;
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && size <= kMaxSoundFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
  }
  std::fclose(file);
  if (!ok) *error = size > kMaxSoundFileBytes ? kOutOfMemory : kFileNotFound;
  return ok;
}

// A data chunk that claims more bytes than the file holds is taken as what the file holds, so no
// header can make the WAVE loader ask for gigabytes that are not there.
void ClampDataChunk(std::vector<uint8_t>* bytes) {
  auto readLe32 = [&](size_t at) {
    return static_cast<uint32_t>((*bytes)[at]) | static_cast<uint32_t>((*bytes)[at + 1]) << 8 |
           static_cast<uint32_t>((*bytes)[at + 2]) << 16 | static_cast<uint32_t>((*bytes)[at + 3]) << 24;
  };
  const size_t size = bytes->size();
  uint64_t first = 0;  // where the chunks start
  if (size >= 12 && std::memcmp(bytes->data(), "RIFF", 4) == 0 && std::memcmp(bytes->data() + 8, "WAVE", 4) == 0)
    first = 12;
  else if (size >= 4 && std::memcmp(bytes->data(), "WAVE", 4) == 0)
    first = 4;  // SDL's loader also takes the chunks without the RIFF header before them
  else
    return;
  for (uint64_t at = first; at + 8 <= size;) {
    const uint64_t claimed = readLe32(static_cast<size_t>(at) + 4);
    const uint64_t held = size - (at + 8);
    if (std::memcmp(bytes->data() + at, "data", 4) == 0) {
      if (claimed > held) {
        for (int i = 0; i < 4; ++i) (*bytes)[static_cast<size_t>(at) + 4 + i] = static_cast<uint8_t>(held >> (8 * i));
      }
      return;
    }
    at += 8 + claimed + (claimed & 1);
  }
}

std::shared_ptr<SampleData> LoadWave(const char* gameName, bool loop, int* error) {
  std::vector<uint8_t> bytes;
  if (!ReadSoundFile(gameName, &bytes, error)) return nullptr;
  ClampDataChunk(&bytes);
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &spec, &data, &length) == nullptr) {
    *error = kInvalidWave;
    return nullptr;
  }
  std::shared_ptr<SampleData> sample;
  if (KnownFormat(spec.format) && spec.channels >= 1) sample = ConvertFrames(spec, data, length, loop);
  SDL_FreeWAV(data);
  if (sample == nullptr) *error = kInvalidWave;
  return sample;
}

}  // namespace kit::internal
