// The kit's mixer: sample playings resampled with linear interpolation, music streams, volume
// ramps, channel stealing by priority and the int16 stereo mix.
#include "platform/mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Adds every unfinished playing into one float stereo block, then clamps that block to 16-bit
// output. PlaySample and PlayMusic append voices; Stop, SetVolume and channel changes only set a
// target gain or mark a fade, and the next Mix carries it out frame by frame. Mix sends sample
// voices through MixSample, which cuts each block into runs that the vector loops can handle, and
// music through MixMusic. A voice that ends is marked done but stays in the list, passed over,
// until Reap moves it to the caller. The work buffers are shared by all voices and hold
// kBlockFrames frames, so no block may be longer.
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

// Copying through memcpy lets `at` have any alignment, which the loops need because a run can
// start at any frame.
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

// Sign-extends lanes 0-3 or 4-7 of eight 16-bit values to 32 bits.
I4 Low16(S8 values) { return reinterpret_cast<I4>(__builtin_shufflevector(values, values, 0, 0, 1, 1, 2, 2, 3, 3)) >> 16; }
// Doubling a value puts a copy in the upper half of its 32-bit lane, and the arithmetic shift
// brings it down with its sign: -2 is 0xFFFE, the lane 0xFFFEFFFE, and the result 0xFFFFFFFE,
// again -2.
I4 High16(S8 values) { return reinterpret_cast<I4>(__builtin_shufflevector(values, values, 4, 4, 5, 5, 6, 6, 7, 7)) >> 16; }

// Each lane's gain for two stereo frames: frames 0 and 1, or 2 and 3, of four.
F4 FirstPair(F4 gains) { return __builtin_shufflevector(gains, gains, 0, 0, 1, 1); }
F4 SecondPair(F4 gains) { return __builtin_shufflevector(gains, gains, 2, 2, 3, 3); }

// The shift by one bit keeps the value within a signed 32-bit integer, the type the vector
// conversion takes. 0x80000000 becomes 0x40000000, times 2^-31 is 0.5.
float Fraction(uint32_t fraction) { return static_cast<float>(static_cast<int32_t>(fraction >> 1)) * kHalfFraction; }
F4 Fraction(U4 fractions) { return ToFloat(reinterpret_cast<I4>(fractions >> 1)) * kHalfFraction; }

float VolumeGain(int volume) { return static_cast<float>(std::clamp(volume, 0, kVolumeScale)) / kVolumeScale; }

// Moves `gain` toward `target` by at most `step`.
float Glide(float gain, float target, float step) {
  // The min and max make the gain land exactly on the target, so callers may compare the two with
  // != to know whether a ramp is still running.
  if (gain < target) return std::min(gain + step, target);
  if (gain > target) return std::max(gain - step, target);
  return gain;
}

struct Pan {
  float left, right;
};

// The gain of the next four frames, left and right, as two stereo pairs.
template <bool kRamp>
struct Gains {
  const float* ramp;  // per frame while ramping
  F4 first, second;   // otherwise fixed
  // Without a ramp both pairs are worked out here once, and At only hands them out.
  Gains(const float* rampGains, float gain, Pan pan) : ramp(rampGains) {
    const F4 sides = {pan.left, pan.right, pan.left, pan.right};
    first = second = gain * sides;
  }
  // With a ramp this reads four gains from `frame` on, so the caller must have at least four
  // frames left.
  void At(size_t frame, F4& a, F4& b, F4 sides) const {
    if constexpr (kRamp) {
      const F4 gains = Load<F4>(ramp + frame);
      a = FirstPair(gains) * sides;
      b = SecondPair(gains) * sides;
    } else {
      a = first;
      b = second;
    }
  }
};

// One frame at `position`, any position inside the sample: after the last value comes the first
// when the sample loops, else the last again.
void MixFrame(const SampleData& sample, uint64_t position, float gain, Pan pan, float* mix) {
  // A position is 32.32 fixed point: the whole frame in the upper half, the fraction in the lower.
  // 0x280000000 is 2.5, halfway between frames 2 and 3. The position must be below the sample's
  // length, as the index is not checked here.
  const size_t length = sample.FrameCount();
  const int16_t* data = sample.frames.data();
  const size_t index = static_cast<size_t>(position >> 32);
  const size_t next = index + 1 < length ? index + 1 : (sample.loop ? 0 : index);
  const float fraction = Fraction(static_cast<uint32_t>(position));
  float left, right;
  if (sample.channels == 2) {
    const float a = data[2 * index], b = data[2 * next];
    const float c = data[2 * index + 1], d = data[2 * next + 1];
    left = a + (b - a) * fraction;
    right = c + (d - c) * fraction;
  } else {
    const float a = data[index], b = data[next];
    left = right = a + (b - a) * fraction;
  }
  mix[0] += left * (gain * pan.left);
  mix[1] += right * (gain * pan.right);
}

// `count` frames stepping one whole frame at a time from `data`: the values themselves, no interpolation.
template <int kChannels, bool kRamp>
void MixUnitRun(const int16_t* data, size_t count, const float* ramp, float gain, Pan pan, float* mix) {
  const Gains<kRamp> gains(ramp, gain, pan);
  const F4 sides = {pan.left, pan.right, pan.left, pan.right};
  size_t frame = 0;
  if constexpr (kChannels == 1) {
    for (; frame + 8 <= count; frame += 8) {
      const S8 values = Load<S8>(data + frame);
      // Eight mono values fill one load but make sixteen output floats, so each half of four
      // frames is widened and mixed on its own.
      for (size_t half = 0; half < 2; ++half) {
        const F4 s = ToFloat(half == 0 ? Low16(values) : High16(values));
        F4 g0, g1;
        gains.At(frame + 4 * half, g0, g1, sides);
        float* out = mix + 2 * (frame + 4 * half);
        Store(out, Load<F4>(out) + FirstPair(s) * g0);
        Store(out + 4, Load<F4>(out + 4) + SecondPair(s) * g1);
      }
    }
  } else {
    for (; frame + 4 <= count; frame += 4) {
      const S8 values = Load<S8>(data + 2 * frame);
      F4 g0, g1;
      gains.At(frame, g0, g1, sides);
      float* out = mix + 2 * frame;
      Store(out, Load<F4>(out) + ToFloat(Low16(values)) * g0);
      Store(out + 4, Load<F4>(out + 4) + ToFloat(High16(values)) * g1);
    }
  }
  for (; frame < count; ++frame) {
    const float g = kRamp ? ramp[frame] : gain;
    // For mono, kChannels - 1 is 0 and both sides read the same value; for stereo the second read
    // is the right channel.
    const float left = data[kChannels * frame], right = data[kChannels * frame + kChannels - 1];
    mix[2 * frame] += left * (g * pan.left);
    mix[2 * frame + 1] += right * (g * pan.right);
  }
}

// `count` frames at any step whose values and next values all lie inside the sample. Each frame's
// two values are gathered first, one load each; the interpolation then runs four frames at a time.
template <int kChannels, bool kRamp>
void MixSteppedRun(const SampleData& sample, uint64_t position, uint64_t step, size_t count,
                   const float* ramp, float gain, Pan pan, float* mix, uint64_t* staging) {
  const int16_t* data = sample.frames.data();
  // 4 bytes for mono and 8 for stereo, so one 64-bit staging element per frame is enough for
  // either, as long as `count` stays within kBlockFrames.
  constexpr size_t kPair = 2 * kChannels * sizeof(int16_t);  // a frame's values and the next frame's
  auto* pairs = reinterpret_cast<unsigned char*>(staging);
  uint64_t at = position;
  for (size_t frame = 0; frame < count; ++frame) {
    std::memcpy(pairs + kPair * frame, data + kChannels * static_cast<size_t>(at >> 32), kPair);
    at += step;
  }
  const Gains<kRamp> gains(ramp, gain, pan);
  const F4 sides = {pan.left, pan.right, pan.left, pan.right};
  const auto fraction = static_cast<uint32_t>(position);
  const auto fractionStep = static_cast<uint32_t>(step);
  // Only the fractions are tracked here and they may wrap, because the carry into the whole frame
  // was already taken by `at` in the gathering loop. From 0.75 a step of 1.5 gives 0xC0000000 +
  // 0x80000000 = 0x40000000, the 0.25 of position 2.25.
  U4 fractions = {fraction, fraction + fractionStep, fraction + 2 * fractionStep, fraction + 3 * fractionStep};
  const U4 fractionsStep = U4{} + 4 * fractionStep;
  size_t frame = 0;
  for (; frame + 4 <= count; frame += 4) {
    const F4 f = Fraction(fractions);
    fractions += fractionsStep;
    F4 g0, g1;
    gains.At(frame, g0, g1, sides);
    float* out = mix + 2 * frame;
    if constexpr (kChannels == 1) {
      const U4 words = Load<U4>(pairs + kPair * frame);
      // The frame's own value is in the low half of each word and the next one in the high half.
      // Shifting the low half up first gives it its sign on the way back down.
      const F4 a = ToFloat(reinterpret_cast<I4>(words << 16) >> 16), b = ToFloat(reinterpret_cast<I4>(words) >> 16);
      const F4 s = a + (b - a) * f;
      Store(out, Load<F4>(out) + FirstPair(s) * g0);
      Store(out + 4, Load<F4>(out + 4) + SecondPair(s) * g1);
    } else {
      // Per frame: left, right, next left, next right.
      const S8 first = Load<S8>(pairs + kPair * frame), second = Load<S8>(pairs + kPair * (frame + 2));
      const F4 f0 = FirstPair(f), f1 = SecondPair(f);
      // Each of p, q, r and t holds one frame as left, right, next left, next right. The shuffles
      // below regroup two frames into their own values (a) and their next values (b), ready to
      // interpolate.
      const I4 p = Low16(first), q = High16(first), r = Low16(second), t = High16(second);
      const F4 a0 = ToFloat(__builtin_shufflevector(p, q, 0, 1, 4, 5));
      const F4 b0 = ToFloat(__builtin_shufflevector(p, q, 2, 3, 6, 7));
      const F4 a1 = ToFloat(__builtin_shufflevector(r, t, 0, 1, 4, 5));
      const F4 b1 = ToFloat(__builtin_shufflevector(r, t, 2, 3, 6, 7));
      Store(out, Load<F4>(out) + (a0 + (b0 - a0) * f0) * g0);
      Store(out + 4, Load<F4>(out + 4) + (a1 + (b1 - a1) * f1) * g1);
    }
  }
  for (; frame < count; ++frame)
    MixFrame(sample, position + frame * step, kRamp ? ramp[frame] : gain, pan, mix + 2 * frame);
}

template <bool kRamp>
void MixRunWith(const SampleData& sample, uint64_t position, uint64_t step, size_t count, const float* ramp,
                float gain, Pan pan, float* mix, uint64_t* staging) {
  const bool stereo = sample.channels == 2;
  // With a whole step and no fraction at the start, no later frame of the run has a fraction
  // either, so interpolation would only return the values themselves.
  if (step == kOneFrame && static_cast<uint32_t>(position) == 0) {
    const int16_t* data = sample.frames.data() + (stereo ? 2 : 1) * static_cast<size_t>(position >> 32);
    if (stereo)
      MixUnitRun<2, kRamp>(data, count, ramp, gain, pan, mix);
    else
      MixUnitRun<1, kRamp>(data, count, ramp, gain, pan, mix);
  } else if (stereo) {
    MixSteppedRun<2, kRamp>(sample, position, step, count, ramp, gain, pan, mix, staging);
  } else {
    MixSteppedRun<1, kRamp>(sample, position, step, count, ramp, gain, pan, mix, staging);
  }
}

// `count` frames from `position` whose values and next values all lie inside the sample, with the
// gains of a ramp (one per frame) or, without `ramp`, one gain.
void MixRun(const SampleData& sample, uint64_t position, uint64_t step, size_t count, const float* ramp,
            float gain, Pan pan, float* mix, uint64_t* staging) {
  // Choosing here, once per run, keeps the test for a ramp out of the inner loops. With a ramp,
  // `gain` is not used.
  if (ramp != nullptr)
    MixRunWith<true>(sample, position, step, count, ramp, gain, pan, mix, staging);
  else
    MixRunWith<false>(sample, position, step, count, ramp, gain, pan, mix, staging);
}

F4 Select(I4 mask, F4 yes, F4 no) {
  // Each mask lane must be all ones or all zeros, as vector comparisons give them.
  return reinterpret_cast<F4>((mask & reinterpret_cast<I4>(yes)) | (~mask & reinterpret_cast<I4>(no)));
}

// The float mix to int16, clamped, rounded to nearest as lrintf does.
void ToInt16(const float* mix, int16_t* out, size_t count) {
  // The clamp has to come before the rounding constant is added: the trick holds only for values
  // small enough to stay in the float range where neighbours are exactly 1 apart.
  constexpr float kLow = -32768.0f, kHigh = 32767.0f;
  constexpr float kRound = 12582912.0f;   // 1.5 * 2^23: adding it leaves the rounded integer in the low bits
  // The bit pattern of kRound, so subtracting it leaves the integer. 2.5 + 12582912 rounds to the
  // even 12582914, whose bits are 0x4B400002, and the result is 2.
  constexpr int32_t kRoundBits = 0x4B400000;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    I4 rounded[2];
    for (size_t half = 0; half < 2; ++half) {
      F4 value = Load<F4>(mix + i + 4 * half);
      value = Select(value < kLow, F4{} + kLow, value);
      value = Select(value > kHigh, F4{} + kHigh, value);
      rounded[half] = reinterpret_cast<I4>(value + kRound) - kRoundBits;
    }
    const S8 low = reinterpret_cast<S8>(rounded[0]), high = reinterpret_cast<S8>(rounded[1]);
    // The even 16-bit lanes are the low halves of the 32-bit results; the clamp ensures that
    // nothing is lost with the upper halves.
    Store(out + i, __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14));
  }
  for (; i < count; ++i) out[i] = static_cast<int16_t>(std::lrintf(std::clamp(mix[i], kLow, kHigh)));
}

}  // namespace

// A rate of zero or less falls back to 44100, so later divisions by the rate are sound. The mix
// and music buffers hold two floats per frame, the gains and staging one element.
Mixer::Mixer(int outputRate)
    : outputRate_(outputRate > 0 ? outputRate : 44100), mix_(2 * kBlockFrames), scratch_(2 * kBlockFrames),
      gains_(kBlockFrames), staging_(kBlockFrames) {
  // Room to start with, not a limit. Growing past it moves the voices, so a pointer from Find must
  // not be kept across a new playing.
  voices_.reserve(64);
}

Mixer::~Mixer() = default;

// The change per frame that takes a gain from 0 to 1 in kMixerRampMs; a smaller change takes
// proportionally less time. At least one frame is assumed, which avoids a division by zero.
float Mixer::RampStep() const {
  const int rampFrames = std::max(1, outputRate_ * kMixerRampMs / 1000);
  return 1.0f / static_cast<float>(rampFrames);
}

// Also finds voices that are fading or done but not yet reaped; callers that want only audible
// ones ask IsSounding first.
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

// Nothing is cut off here: the voice goes on sounding while Mix brings its gain to 0. Its channel
// is free at once, so a new playing can start on it during the fade.
void Mixer::FadeOut(Voice& voice) {
  voice.stopping = true;
  voice.target = 0;
  voice.channel = -1;
}

// Playings on channels below the new count go on; those at or above it fade. A count of 0 fades
// all that hold a channel and makes PlaySample refuse until channels return.
void Mixer::SetEffectChannels(int count) {
  effectChannels_ = std::max(0, count);
  for (Voice& voice : voices_)
    if (voice.channel >= effectChannels_) FadeOut(voice);
}

// Gives the lowest free channel, else steals from the lowest priority, the oldest among equals.
// With priorities 5, 3 and 3 playing, the older 3 gives way to a newcomer of 3 or more, while a
// newcomer of 2 gets -1.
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
  // Read before FadeOut, which sets the victim's channel to -1.
  const int channel = victim->channel;
  FadeOut(*victim);
  return channel;
}

bool Mixer::PlaySample(uint32_t handle, uint32_t owner, std::shared_ptr<const SampleData> sample,
                       int priority, uint32_t rate, int volume, int panning) {
  // Checked before TakeChannel, so a call refused here steals no channel. A rate of 0 would also
  // give a step of 0, by which MixSample divides.
  if (sample == nullptr || rate == 0) return false;
  const int channel = TakeChannel(priority);
  if (channel < 0) return false;
  Voice voice;
  voice.handle = handle;
  voice.owner = owner;
  voice.channel = channel;
  voice.priority = priority;
  voice.order = nextOrder_++;
  // Sample frames per output frame in 32.32 fixed point: 22050 into 44100 gives 0x80000000, half a
  // frame.
  voice.step = (static_cast<uint64_t>(rate) << 32) / static_cast<uint64_t>(outputRate_);
  // Gain and target start equal, so a playing begins at its full volume without a ramp.
  voice.gain = voice.target = VolumeGain(volume);
  const float pan = static_cast<float>(std::clamp(panning, -kMixerPanRange, kMixerPanRange));
  // Panning only lowers the far side. The centre gives 1 and 1; halfway to the right gives 0.5
  // left and 1 right.
  voice.left = std::min(1.0f, (kMixerPanRange - pan) / kMixerPanRange);
  voice.right = std::min(1.0f, (kMixerPanRange + pan) / kMixerPanRange);
  // An empty sample still counts as played: the voice is added already done, without a channel,
  // and leaves through Reap like the others.
  voice.done = sample->FrameCount() == 0;
  if (voice.done) voice.channel = -1;
  voice.sample = std::move(sample);
  voices_.push_back(std::move(voice));
  return true;
}

// Music asks TakeChannel for nothing, so it neither steals a channel nor is refused for want of
// one. Without a stream the voice is done from the start, which keeps Mix from reading it.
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

// A fading voice no longer counts, so a second Stop answers false and SetVolume cannot bring a
// stopped playing back up.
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
  // Only the target moves; the following Mix calls glide the gain there.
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

// Unlike IsSounding this includes fading voices, so AdvanceMix keeps mixing until the last fade
// has run out.
bool Mixer::Busy() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& voice) { return !voice.done; });
}

void Mixer::MixSample(Voice& voice, float* mix, size_t frames) {
  const SampleData& sample = *voice.sample;
  const size_t length = sample.FrameCount();
  // Must come before the arithmetic below, where a length of 0 would make length - 1 wrap and the
  // loop's modulo divide by zero.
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
  // Frames after the fade's end stay untouched, and a voice whose gain was already 0 when stopped
  // adds none at all.
  const size_t sounding = fadedOut ? rampFrames : frames;

  const uint64_t end = static_cast<uint64_t>(length) << 32;
  const uint64_t inner = static_cast<uint64_t>(length - 1) << 32;  // before this, a frame's next value is in the sample
  const Pan pan{voice.left, voice.right};
  size_t frame = 0;
  while (frame < sounding) {
    if (voice.position >= end) {
      if (!sample.loop) break;
      // The remainder keeps the overshoot, so the loop has no jump in time: in a sample of 100
      // frames, position 100.25 goes on at 0.25. It also copes with a step longer than the sample.
      voice.position %= end;
    }
    const bool ramp = frame < rampFrames;
    const float* gains = ramp ? gains_.data() + frame : nullptr;
    const float gain = ramp ? gains_[frame] : voice.gain;
    // A run stops where the ramp does, so it has either a gain per frame or one gain throughout.
    size_t run = (ramp ? rampFrames : sounding) - frame;
    if (voice.position >= inner) {
      // The last frame of the sample: its next value follows the sample's own rule.
      MixFrame(sample, voice.position, gain, pan, mix + 2 * frame);
      voice.position += voice.step;
      ++frame;
      continue;
    }
    // The number of steps that start before `inner`, rounded up. With 11 frames `inner` is 10;
    // from 0 with a step of 3 the frames at 0, 3, 6 and 9 fit, and just under 10/3 rounds down to
    // 3, plus 1 is 4. The branch above ensures that the subtraction cannot wrap.
    run = std::min<uint64_t>(run, (inner - voice.position - 1) / voice.step + 1);
    // A silent voice is not mixed but its position still advances, so it ends on time and is in
    // the right place when turned up again.
    if (ramp || gain != 0) MixRun(sample, voice.position, voice.step, run, gains, gain, pan, mix + 2 * frame, staging_.data());
    voice.position += run * voice.step;
    frame += run;
  }
  if ((voice.position >= end && !sample.loop) || fadedOut) {
    voice.done = true;
    voice.channel = -1;
  }
}

void Mixer::MixMusic(Voice& voice, float* mix, size_t frames, bool render) {
  const float rampStep = RampStep();
  // Without rendering the stream is not read and stays where it is. The gain moves by the whole
  // block in one go, so fades still end, but the stream's own end goes unnoticed.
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
  // Fewer frames than asked for means the stream has ended.
  voice.done = got < frames || (voice.stopping && voice.gain <= 0);
}

// Writes 2 * frames values in blocks: 1300 frames go as 512, 512 and 276. Voices sum as floats, so
// a sum beyond the 16-bit range is clamped only once, at the end.
void Mixer::Mix(int16_t* out, size_t frames, bool renderMusic) {
  while (frames > 0) {
    const size_t block = std::min(frames, kBlockFrames);
    // Voices add to the buffer, so the previous block has to be cleared first.
    std::fill(mix_.begin(), mix_.begin() + static_cast<std::ptrdiff_t>(2 * block), 0.0f);
    for (Voice& voice : voices_) {
      if (voice.done) continue;
      if (voice.sample != nullptr)
        MixSample(voice, mix_.data(), block);
      else
        MixMusic(voice, mix_.data(), block, renderMusic);
    }
    ToInt16(mix_.data(), out, 2 * block);
    out += 2 * block;
    frames -= block;
  }
}

// Appends the finished voices to `graveyard` and keeps the order of both groups. The samples and
// streams they hold move along, so the caller decides when those are released.
void Mixer::Reap(std::vector<Voice>& graveyard) {
  auto finished = std::stable_partition(voices_.begin(), voices_.end(),
                                        [](const Voice& voice) { return !voice.done; });
  std::move(finished, voices_.end(), std::back_inserter(graveyard));
  voices_.erase(finished, voices_.end());
}
