// The kit's mixer: sample playings resampled with linear interpolation, music streams, volume
// ramps, channel stealing by priority and the int16 stereo mix.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kBlockFrames = 512;
constexpr float kFullScale = 32768.0f;       // music streams give -1..1; the mix is in 16-bit units
constexpr float kFraction = 1.0f / 4294967296.0f;
constexpr int kVolumeScale = 64;

float VolumeGain(int volume) { return static_cast<float>(std::clamp(volume, 0, kVolumeScale)) / kVolumeScale; }

// Moves `gain` toward `target` by at most `step`.
float Glide(float gain, float target, float step) {
  if (gain < target) return std::min(gain + step, target);
  if (gain > target) return std::max(gain - step, target);
  return gain;
}

int16_t ToInt16(float value) {
  return static_cast<int16_t>(std::lrintf(std::clamp(value, -32768.0f, 32767.0f)));
}

}  // namespace

Mixer::Mixer(int outputRate)
    : outputRate_(outputRate > 0 ? outputRate : 44100), mix_(2 * kBlockFrames), scratch_(2 * kBlockFrames) {
  voices_.reserve(64);
}

Mixer::~Mixer() = default;

float Mixer::RampStep() const {
  const int rampFrames = std::max(1, outputRate_ * kMixerRampMs / 1000);
  return 1.0f / static_cast<float>(rampFrames);
}

Mixer::Voice* Mixer::Find(uint32_t handle) {
  for (Voice& voice : voices_)
    if (voice.handle == handle) return &voice;
  return nullptr;
}

const Mixer::Voice* Mixer::Find(uint32_t handle) const {
  for (const Voice& voice : voices_)
    if (voice.handle == handle) return &voice;
  return nullptr;
}

void Mixer::FadeOut(Voice& voice) {
  voice.stopping = true;
  voice.target = 0;
  voice.channel = -1;
}

void Mixer::SetEffectChannels(int count) {
  effectChannels_ = std::max(0, count);
  for (Voice& voice : voices_)
    if (voice.channel >= effectChannels_) FadeOut(voice);
}

int Mixer::TakeChannel(int priority) {
  for (int channel = 0; channel < effectChannels_; ++channel) {
    const bool taken = std::any_of(voices_.begin(), voices_.end(),
                                   [channel](const Voice& voice) { return voice.channel == channel; });
    if (!taken) return channel;
  }
  Voice* victim = nullptr;
  for (Voice& voice : voices_) {
    if (voice.channel < 0) continue;
    if (victim == nullptr || voice.priority < victim->priority ||
        (voice.priority == victim->priority && voice.order < victim->order))
      victim = &voice;
  }
  if (victim == nullptr || victim->priority > priority) return -1;
  const int channel = victim->channel;
  FadeOut(*victim);
  return channel;
}

bool Mixer::PlaySample(uint32_t handle, uint32_t owner, std::shared_ptr<const SampleData> sample,
                       int priority, uint32_t rate, int volume, int panning) {
  if (sample == nullptr || rate == 0) return false;
  const int channel = TakeChannel(priority);
  if (channel < 0) return false;
  Voice voice;
  voice.handle = handle;
  voice.owner = owner;
  voice.channel = channel;
  voice.priority = priority;
  voice.order = nextOrder_++;
  voice.step = (static_cast<uint64_t>(rate) << 32) / static_cast<uint64_t>(outputRate_);
  voice.gain = voice.target = VolumeGain(volume);
  const float pan = static_cast<float>(std::clamp(panning, -kMixerPanRange, kMixerPanRange));
  voice.left = std::min(1.0f, (kMixerPanRange - pan) / kMixerPanRange);
  voice.right = std::min(1.0f, (kMixerPanRange + pan) / kMixerPanRange);
  voice.done = sample->FrameCount() == 0;
  if (voice.done) voice.channel = -1;
  voice.sample = std::move(sample);
  voices_.push_back(std::move(voice));
  return true;
}

void Mixer::PlayMusic(uint32_t handle, uint32_t owner, std::unique_ptr<MusicStream> stream, int volume) {
  Voice voice;
  voice.handle = handle;
  voice.owner = owner;
  voice.order = nextOrder_++;
  voice.gain = voice.target = VolumeGain(volume);
  voice.done = stream == nullptr;
  voice.music = std::move(stream);
  voices_.push_back(std::move(voice));
}

bool Mixer::IsSounding(uint32_t handle) const {
  const Voice* voice = Find(handle);
  return voice != nullptr && !voice->done && !voice->stopping;
}

bool Mixer::Stop(uint32_t handle) {
  if (!IsSounding(handle)) return false;
  FadeOut(*Find(handle));
  return true;
}

bool Mixer::SetVolume(uint32_t handle, int volume) {
  if (!IsSounding(handle)) return false;
  Find(handle)->target = VolumeGain(volume);
  return true;
}

void Mixer::StopOwner(uint32_t owner) {
  for (Voice& voice : voices_)
    if (voice.owner == owner && !voice.done) FadeOut(voice);
}

void Mixer::StopAll() {
  for (Voice& voice : voices_)
    if (!voice.done) FadeOut(voice);
}

bool Mixer::Busy() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& voice) { return !voice.done; });
}

void Mixer::MixSample(Voice& voice, float* mix, size_t frames) {
  const SampleData& sample = *voice.sample;
  const size_t length = sample.FrameCount();
  const uint64_t end = static_cast<uint64_t>(length) << 32;
  const bool stereo = sample.channels == 2;
  const int16_t* data = sample.frames.data();
  const float rampStep = RampStep();
  for (size_t frame = 0; frame < frames; ++frame) {
    if (voice.position >= end) {
      if (!sample.loop) break;
      voice.position %= end;
    }
    const size_t index = static_cast<size_t>(voice.position >> 32);
    const size_t next = index + 1 < length ? index + 1 : (sample.loop ? 0 : index);
    const float fraction = static_cast<float>(voice.position & 0xffffffffu) * kFraction;
    float left, right;
    if (stereo) {
      left = data[2 * index] + (data[2 * next] - data[2 * index]) * fraction;
      right = data[2 * index + 1] + (data[2 * next + 1] - data[2 * index + 1]) * fraction;
    } else {
      left = right = data[index] + (data[next] - data[index]) * fraction;
    }
    voice.gain = Glide(voice.gain, voice.target, rampStep);
    mix[2 * frame] += left * voice.gain * voice.left;
    mix[2 * frame + 1] += right * voice.gain * voice.right;
    voice.position += voice.step;
    if (voice.stopping && voice.gain <= 0) break;
  }
  if ((voice.position >= end && !sample.loop) || (voice.stopping && voice.gain <= 0)) {
    voice.done = true;
    voice.channel = -1;
  }
}

void Mixer::MixMusic(Voice& voice, float* mix, size_t frames, bool render) {
  const float rampStep = RampStep();
  if (!render) {
    voice.gain = Glide(voice.gain, voice.target, rampStep * static_cast<float>(frames));
    voice.done = voice.stopping && voice.gain <= 0;
    return;
  }
  const size_t got = std::min(frames, voice.music->Read(outputRate_, frames, scratch_.data()));
  for (size_t frame = 0; frame < got; ++frame) {
    voice.gain = Glide(voice.gain, voice.target, rampStep);
    const float gain = voice.gain * kFullScale;
    mix[2 * frame] += scratch_[2 * frame] * gain;
    mix[2 * frame + 1] += scratch_[2 * frame + 1] * gain;
    if (voice.stopping && voice.gain <= 0) break;
  }
  voice.done = got < frames || (voice.stopping && voice.gain <= 0);
}

void Mixer::Mix(int16_t* out, size_t frames, bool renderMusic) {
  while (frames > 0) {
    const size_t block = std::min(frames, kBlockFrames);
    std::fill(mix_.begin(), mix_.begin() + static_cast<std::ptrdiff_t>(2 * block), 0.0f);
    for (Voice& voice : voices_) {
      if (voice.done) continue;
      if (voice.sample != nullptr)
        MixSample(voice, mix_.data(), block);
      else
        MixMusic(voice, mix_.data(), block, renderMusic);
    }
    for (size_t i = 0; i < 2 * block; ++i) out[i] = ToInt16(mix_[i]);
    out += 2 * block;
    frames -= block;
  }
}

void Mixer::Reap(std::vector<Voice>& graveyard) {
  auto finished = std::stable_partition(voices_.begin(), voices_.end(),
                                        [](const Voice& voice) { return !voice.done; });
  std::move(finished, voices_.end(), std::back_inserter(graveyard));
  voices_.erase(finished, voices_.end());
}
