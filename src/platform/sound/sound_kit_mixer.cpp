// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's mixer: sample playings resampled with linear interpolation, music streams, volume
// ramps, channel stealing by priority and the int16 stereo mix. Each playing is mixed in runs that
// need no per-frame checks, four frames at a time; the frames at a sample's end go one by one.
#include "platform/sound/sound_kit_mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kBlockFrames = 512;
constexpr float kFullScale = 32768.0f;       // music streams give -1..1; the mix is in 16-bit units
constexpr float kHalfFraction = 1.0f / 2147483648.0f;  // a position's fraction, shifted down one bit, to 0..1
constexpr uint64_t kOneFrame = uint64_t{1} << 32;
constexpr int kVolumeScale = 64;

// Four lanes at a time; the compiler maps them onto the machine's vector unit.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));
using S8 = int16_t __attribute__((vector_size(16)));

// The gathers below read a frame and the one after it in one load, first value in the low half.
static_assert(std::endian::native == std::endian::little);

template <typename Vector, typename T>
Vector Load(const T* at) {
  Vector vector;
  std::memcpy(&vector, at, sizeof vector);
  return vector;
}

template <typename T, typename Vector>
void Store(T* at, Vector vector) {
  std::memcpy(at, &vector, sizeof vector);
}

F4 ToFloat(I4 values) { return __builtin_convertvector(values, F4); }

// The low and the high 16-bit halves of 32-bit lanes, sign-extended.
I4 LowHalves(I4 words) { return reinterpret_cast<I4>(reinterpret_cast<U4>(words) << 16) >> 16; }
I4 HighHalves(I4 words) { return words >> 16; }

float Fraction(uint32_t fraction) { return static_cast<float>(static_cast<int32_t>(fraction >> 1)) * kHalfFraction; }
F4 Fraction(U4 fractions) { return ToFloat(reinterpret_cast<I4>(fractions >> 1)) * kHalfFraction; }

float VolumeGain(int volume) { return static_cast<float>(std::clamp(volume, 0, kVolumeScale)) / kVolumeScale; }

// Moves `gain` toward `target` by at most `step`.
float Glide(float gain, float target, float step) {
  if (gain < target) return std::min(gain + step, target);
  if (gain > target) return std::max(gain - step, target);
  return gain;
}

struct Pan {
  float left, right;
};

// Where a run's frames go in the block's mix: all left values, then all right values.
struct Out {
  float* left;
  float* right;
  Out From(size_t frame) const { return {left + frame, right + frame}; }
  void Add(size_t frame, F4 l, F4 r) const {
    Store(left + frame, Load<F4>(left + frame) + l);
    Store(right + frame, Load<F4>(right + frame) + r);
  }
};

// The left and right gains of four frames: per frame while ramping, else fixed.
template <bool kRamp>
struct Gains {
  const float* ramp;
  F4 left, right;
  Gains(const float* rampGains, float gain, Pan pan)
      : ramp(rampGains), left(F4{} + gain * pan.left), right(F4{} + gain * pan.right) {}
  void At(size_t frame, Pan pan, F4& l, F4& r) const {
    if constexpr (kRamp) {
      const F4 gains = Load<F4>(ramp + frame);
      l = gains * pan.left;
      r = gains * pan.right;
    } else {
      l = left;
      r = right;
    }
  }
};

// One frame at `position`, any position inside the sample: after the last value comes the first
// when the sample loops, else the last again.
void MixFrame(const SampleData& sample, uint64_t position, float gain, Pan pan, float* left, float* right) {
  const size_t length = sample.FrameCount();
  const int16_t* data = sample.frames.data();
  const size_t index = static_cast<size_t>(position >> 32);
  const size_t next = index + 1 < length ? index + 1 : (sample.loop ? 0 : index);
  const float fraction = Fraction(static_cast<uint32_t>(position));
  float l, r;
  if (sample.channels == 2) {
    const float a = data[2 * index], b = data[2 * next];
    const float c = data[2 * index + 1], d = data[2 * next + 1];
    l = a + (b - a) * fraction;
    r = c + (d - c) * fraction;
  } else {
    const float a = data[index], b = data[next];
    l = r = a + (b - a) * fraction;
  }
  *left += l * (gain * pan.left);
  *right += r * (gain * pan.right);
}

// `count` frames stepping one whole frame at a time from `data`: the values themselves, no interpolation.
template <int kChannels, bool kRamp>
void MixUnitRun(const int16_t* data, size_t count, const float* ramp, float gain, Pan pan, Out out) {
  const Gains<kRamp> gains(ramp, gain, pan);
  size_t frame = 0;
  F4 gl, gr;
  if constexpr (kChannels == 1) {
    for (; frame + 8 <= count; frame += 8) {
      // Eight values as four words of two: even values in the low halves, odd ones in the high.
      const I4 words = Load<I4>(data + frame);
      const I4 even = LowHalves(words), odd = HighHalves(words);
      const F4 first = ToFloat(__builtin_shufflevector(even, odd, 0, 4, 1, 5));
      const F4 second = ToFloat(__builtin_shufflevector(even, odd, 2, 6, 3, 7));
      gains.At(frame, pan, gl, gr);
      out.Add(frame, first * gl, first * gr);
      gains.At(frame + 4, pan, gl, gr);
      out.Add(frame + 4, second * gl, second * gr);
    }
  } else {
    for (; frame + 4 <= count; frame += 4) {
      // Four frames as four words: left in the low half, right in the high.
      const I4 words = Load<I4>(data + 2 * frame);
      gains.At(frame, pan, gl, gr);
      out.Add(frame, ToFloat(LowHalves(words)) * gl, ToFloat(HighHalves(words)) * gr);
    }
  }
  for (; frame < count; ++frame) {
    const float g = kRamp ? ramp[frame] : gain;
    const float l = data[kChannels * frame], r = data[kChannels * frame + kChannels - 1];
    out.left[frame] += l * (g * pan.left);
    out.right[frame] += r * (g * pan.right);
  }
}

// `count` frames at any step whose values and next values all lie inside the sample. Each frame's
// values and the next frame's are gathered first, one load each; the interpolation then runs four
// frames at a time.
template <int kChannels, bool kRamp>
void MixSteppedRun(const SampleData& sample, uint64_t position, uint64_t step, size_t count,
                   const float* ramp, float gain, Pan pan, Out out, uint64_t* staging) {
  const int16_t* data = sample.frames.data();
  constexpr size_t kPair = 2 * kChannels * sizeof(int16_t);
  auto* pairs = reinterpret_cast<unsigned char*>(staging);
  uint64_t at = position;
  const auto gather = [&](size_t frame) {
    std::memcpy(pairs + kPair * frame, data + kChannels * static_cast<size_t>(at >> 32), kPair);
    at += step;
  };
  size_t frame = 0;
  for (; frame + 4 <= count; frame += 4) {
    gather(frame);
    gather(frame + 1);
    gather(frame + 2);
    gather(frame + 3);
  }
  const Gains<kRamp> gains(ramp, gain, pan);
  const auto fraction = static_cast<uint32_t>(position);
  const auto fractionStep = static_cast<uint32_t>(step);
  U4 fractions = {fraction, fraction + fractionStep, fraction + 2 * fractionStep, fraction + 3 * fractionStep};
  const U4 fractionsStep = U4{} + 4 * fractionStep;
  for (frame = 0; frame + 4 <= count; frame += 4) {
    const F4 f = Fraction(fractions);
    fractions += fractionsStep;
    F4 l, r;
    if constexpr (kChannels == 1) {
      const I4 words = Load<I4>(pairs + kPair * frame);
      const F4 a = ToFloat(LowHalves(words)), b = ToFloat(HighHalves(words));
      l = r = a + (b - a) * f;
    } else {
      // Per frame two words: left and right, then the next frame's left and right.
      const I4 first = Load<I4>(pairs + kPair * frame), second = Load<I4>(pairs + kPair * (frame + 2));
      const I4 now = __builtin_shufflevector(first, second, 0, 2, 4, 6);
      const I4 next = __builtin_shufflevector(first, second, 1, 3, 5, 7);
      const F4 a = ToFloat(LowHalves(now)), b = ToFloat(LowHalves(next));
      const F4 c = ToFloat(HighHalves(now)), d = ToFloat(HighHalves(next));
      l = a + (b - a) * f;
      r = c + (d - c) * f;
    }
    F4 gl, gr;
    gains.At(frame, pan, gl, gr);
    out.Add(frame, l * gl, r * gr);
  }
  for (; frame < count; ++frame)
    MixFrame(sample, position + frame * step, kRamp ? ramp[frame] : gain, pan, out.left + frame, out.right + frame);
}

template <bool kRamp>
void MixRunWith(const SampleData& sample, uint64_t position, uint64_t step, size_t count, const float* ramp,
                float gain, Pan pan, Out out, uint64_t* staging) {
  const bool stereo = sample.channels == 2;
  if (step == kOneFrame && static_cast<uint32_t>(position) == 0) {
    const int16_t* data = sample.frames.data() + (stereo ? 2 : 1) * static_cast<size_t>(position >> 32);
    if (stereo)
      MixUnitRun<2, kRamp>(data, count, ramp, gain, pan, out);
    else
      MixUnitRun<1, kRamp>(data, count, ramp, gain, pan, out);
  } else if (stereo) {
    MixSteppedRun<2, kRamp>(sample, position, step, count, ramp, gain, pan, out, staging);
  } else {
    MixSteppedRun<1, kRamp>(sample, position, step, count, ramp, gain, pan, out, staging);
  }
}

// `count` frames from `position` whose values and next values all lie inside the sample, with the
// gains of a ramp (one per frame) or, without `ramp`, one gain.
void MixRun(const SampleData& sample, uint64_t position, uint64_t step, size_t count, const float* ramp,
            float gain, Pan pan, Out out, uint64_t* staging) {
  if (ramp != nullptr)
    MixRunWith<true>(sample, position, step, count, ramp, gain, pan, out, staging);
  else
    MixRunWith<false>(sample, position, step, count, ramp, gain, pan, out, staging);
}

F4 Select(I4 mask, F4 yes, F4 no) {
  return reinterpret_cast<F4>((mask & reinterpret_cast<I4>(yes)) | (~mask & reinterpret_cast<I4>(no)));
}

// The block's float mix (all left values, then all right values) to interleaved int16, clamped and
// rounded to nearest as lrintf does.
void ToInt16(const float* left, const float* right, int16_t* out, size_t frames) {
  constexpr float kLow = -32768.0f, kHigh = 32767.0f;
  constexpr float kRound = 12582912.0f;  // 1.5 * 2^23: adding it leaves the rounded integer in the low bits
  constexpr int32_t kRoundBits = 0x4B400000;
  auto rounded = [&](const float* values) {
    F4 value = Load<F4>(values);
    value = Select(value < kLow, F4{} + kLow, value);
    value = Select(value > kHigh, F4{} + kHigh, value);
    return reinterpret_cast<S8>(reinterpret_cast<I4>(value + kRound) - kRoundBits);
  };
  size_t frame = 0;
  for (; frame + 4 <= frames; frame += 4) {
    const S8 l = rounded(left + frame), r = rounded(right + frame);
    Store(out + 2 * frame, __builtin_shufflevector(l, r, 0, 8, 2, 10, 4, 12, 6, 14));
  }
  for (; frame < frames; ++frame) {
    out[2 * frame] = static_cast<int16_t>(std::lrintf(std::clamp(left[frame], kLow, kHigh)));
    out[2 * frame + 1] = static_cast<int16_t>(std::lrintf(std::clamp(right[frame], kLow, kHigh)));
  }
}

}  // namespace

Mixer::Mixer(int outputRate)
    : outputRate_(outputRate > 0 ? outputRate : 44100),
      rampFrames_(static_cast<size_t>(std::max(1, outputRate_ * kMixerRampMs / 1000))), level_(rampFrames_),
      mix_(2 * kBlockFrames), scratch_(2 * kBlockFrames), gains_(kBlockFrames), holdGains_(kBlockFrames),
      staging_(kBlockFrames) {
  voices_.reserve(64);
}

Mixer::~Mixer() = default;

float Mixer::RampStep() const { return 1.0f / static_cast<float>(rampFrames_); }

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

// A playing not yet heard ends silently; one that sounds glides down.
void Mixer::FadeOut(Voice& voice) {
  voice.stopping = true;
  voice.target = 0;
  voice.channel = -1;
  if (!Started(voice)) voice.done = true;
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
                       int priority, uint32_t rate, int volume, int panning, uint64_t at) {
  if (sample == nullptr || rate == 0) return false;
  const int channel = TakeChannel(priority);
  if (channel < 0) return false;
  Voice voice;
  voice.startAt = std::max(at, mixed_);
  // The owner's playings that glide out make room for this one: it rises as they fall, so a sound
  // stopped and started again never ends the old playing with a click nor sounds louder than one.
  const float waited = static_cast<float>(voice.startAt - mixed_) * RampStep();
  float fading = 0;
  for (const Voice& other : voices_)
    if (other.owner == owner && other.stopping && !other.done) fading += std::max(0.0f, other.gain - waited);
  voice.handle = handle;
  voice.owner = owner;
  voice.channel = channel;
  voice.priority = priority;
  voice.order = nextOrder_++;
  voice.step = (static_cast<uint64_t>(rate) << 32) / static_cast<uint64_t>(outputRate_);
  voice.target = VolumeGain(volume);
  voice.gain = std::max(0.0f, voice.target - fading);
  const float pan = static_cast<float>(std::clamp(panning, -kMixerPanRange, kMixerPanRange));
  voice.left = std::min(1.0f, (kMixerPanRange - pan) / kMixerPanRange);
  voice.right = std::min(1.0f, (kMixerPanRange + pan) / kMixerPanRange);
  voice.done = sample->FrameCount() == 0;
  if (voice.done) voice.channel = -1;
  const uint64_t end = static_cast<uint64_t>(sample->FrameCount()) << 32;
  if (!sample->loop && !voice.done) voice.endAt = voice.startAt + (end - 1) / voice.step + 1;
  voice.sample = std::move(sample);
  voices_.push_back(std::move(voice));
  return true;
}

void Mixer::PlayMusic(uint32_t handle, uint32_t owner, std::unique_ptr<MusicStream> stream, int volume) {
  Voice voice;
  voice.handle = handle;
  voice.owner = owner;
  voice.order = nextOrder_++;
  voice.startAt = mixed_;
  voice.gain = voice.target = VolumeGain(volume);
  voice.done = stream == nullptr;
  voice.music = std::move(stream);
  voices_.push_back(std::move(voice));
}

bool Mixer::IsSounding(uint32_t handle, uint64_t at) const {
  const Voice* voice = Find(handle);
  return voice != nullptr && !voice->done && !voice->stopping && std::max(at, mixed_) < voice->endAt;
}

bool Mixer::Stop(uint32_t handle) {
  if (!IsSounding(handle)) return false;
  FadeOut(*Find(handle));
  return true;
}

bool Mixer::SetVolume(uint32_t handle, int volume) {
  if (!IsSounding(handle)) return false;
  Voice& voice = *Find(handle);
  const float wanted = VolumeGain(volume);
  // Not yet heard: the volume applies from the first frame, less what still rises under a fade.
  if (!Started(voice)) voice.gain = std::max(0.0f, wanted - (voice.target - voice.gain));
  voice.target = wanted;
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

void Mixer::MixSample(Voice& voice, float* left, float* right, size_t frames) {
  const SampleData& sample = *voice.sample;
  const size_t length = sample.FrameCount();
  if (length == 0) {
    voice.done = true;
    voice.channel = -1;
    return;
  }
  // A ramp's gains are worked out first, frame by frame; the rest of the block has one gain.
  size_t rampFrames = 0;
  if (voice.gain != voice.target) {
    const float rampStep = RampStep();
    float gain = voice.gain;
    while (rampFrames < frames && gain != voice.target) {
      gain = Glide(gain, voice.target, rampStep);
      gains_[rampFrames++] = gain;
    }
    voice.gain = gain;
  }
  // A fading playing ends on the frame where its gain reaches 0.
  const bool fadedOut = voice.stopping && voice.gain <= 0;
  const size_t sounding = fadedOut ? rampFrames : frames;

  const uint64_t end = static_cast<uint64_t>(length) << 32;
  const uint64_t inner = static_cast<uint64_t>(length - 1) << 32;  // before it, a frame's next value is in the sample
  const Pan pan{voice.left, voice.right};
  const Out out{left, right};
  size_t frame = 0;
  while (frame < sounding) {
    if (voice.position >= end) {
      if (!sample.loop) break;
      voice.position %= end;
    }
    const bool ramp = frame < rampFrames;
    const float* gains = ramp ? gains_.data() + frame : nullptr;
    const float gain = ramp ? gains_[frame] : voice.gain;
    size_t run = (ramp ? rampFrames : sounding) - frame;
    if (voice.position >= inner) {
      // The last frame of the sample: its next value follows the sample's own rule.
      MixFrame(sample, voice.position, gain, pan, out.left + frame, out.right + frame);
      voice.position += voice.step;
      ++frame;
      continue;
    }
    run = std::min<uint64_t>(run, (inner - voice.position - 1) / voice.step + 1);
    // A playing at volume 0 only moves on.
    if (ramp || gain != 0)
      MixRun(sample, voice.position, voice.step, run, gains, gain, pan, out.From(frame), staging_.data());
    voice.position += run * voice.step;
    frame += run;
  }
  if ((voice.position >= end && !sample.loop) || fadedOut) {
    voice.done = true;
    voice.channel = -1;
  }
}

void Mixer::MixMusic(Voice& voice, float* left, float* right, size_t frames, bool render) {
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
    left[frame] += scratch_[2 * frame] * gain;
    right[frame] += scratch_[2 * frame + 1] * gain;
    if (voice.stopping && voice.gain <= 0) break;
  }
  voice.done = got < frames || (voice.stopping && voice.gain <= 0);
}

// The whole output's glide over the next `frames` frames (at most a block): its gains go to
// holdGains_; returns how many frames it lasts.
size_t Mixer::GlideOutput(size_t frames) {
  size_t count = 0;
  while (count < frames && (held_ ? level_ > 0 : level_ < rampFrames_)) {
    level_ = held_ ? level_ - 1 : level_ + 1;
    holdGains_[count++] = static_cast<float>(level_) / static_cast<float>(rampFrames_);
  }
  return count;
}

void Mixer::ScaleByGlide(size_t frames) {
  for (size_t frame = 0; frame < frames; ++frame) {
    mix_[frame] *= holdGains_[frame];
    mix_[kBlockFrames + frame] *= holdGains_[frame];
  }
}

void Mixer::Pass(size_t frames) {
  const size_t glide = std::min(frames, held_ ? level_ : rampFrames_ - level_);
  level_ = held_ ? level_ - glide : level_ + glide;
  mixed_ += held_ ? glide : frames;
}

void Mixer::Mix(int16_t* out, size_t frames, bool renderMusic) {
  while (frames > 0) {
    if (held_ && level_ == 0) {
      // Held and silent: the playings wait where they are.
      std::fill_n(out, 2 * frames, int16_t{0});
      return;
    }
    size_t block = std::min(frames, kBlockFrames);
    const size_t glide = GlideOutput(block);
    if (held_) block = glide;  // the rest is held silence
    std::fill_n(mix_.begin(), block, 0.0f);
    std::fill_n(mix_.begin() + kBlockFrames, block, 0.0f);
    for (Voice& voice : voices_) {
      if (voice.done) continue;
      // A playing that begins inside this block is mixed from its first frame on.
      const uint64_t wait = voice.startAt > mixed_ ? voice.startAt - mixed_ : 0;
      if (wait >= block) continue;
      const size_t skip = static_cast<size_t>(wait);
      float* left = mix_.data() + skip;
      float* right = mix_.data() + kBlockFrames + skip;
      if (voice.sample != nullptr)
        MixSample(voice, left, right, block - skip);
      else
        MixMusic(voice, left, right, block - skip, renderMusic);
    }
    ScaleByGlide(glide);
    mixed_ += block;
    ToInt16(mix_.data(), mix_.data() + kBlockFrames, out, block);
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
