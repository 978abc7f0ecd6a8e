// SPDX-License-Identifier: GPL-2.0-or-later
// The mixer against a plain frame-by-frame mix of the same playings, worked out in double
// precision: rates at, below and above the output rate, mono and stereo, ramps, loops and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sound/sound_kit_mixer.h"

namespace {

// Each case is played twice, through the real Mixer and through PlainVoice copies holding the same
// samples, steps and gains, and the two outputs are compared value by value. MixCase lists the
// playings with their stops and volume changes, and the test applies each event to both sides
// before the frame it falls on, so that their states stay in step. A playing's index ties the
// sides together: it seeds the sample, picks the plain voice and, plus one, is the mixer handle.
// AtRates, Busy and BusyEvents build the longer lists for the table at the end.
struct SampleSpec {
  int channels = 1;
  size_t frames = 1000;
  bool loop = true;
};

struct PlaySpec {
  SampleSpec sample;
  uint32_t rate = 44100;
  int volume = 64;
  int panning = 0;
};

struct Event {
  size_t frame;   // output frame at which it happens (the mix is cut there)
  size_t voice;   // index into the case's playings
  int volume;     // -1: stop
};

// The events must be sorted by frame: the test looks at the next one alone and never goes back.
struct MixCase {
  const char* name;
  int outputRate;
  std::vector<PlaySpec> playings;
  std::vector<Event> events;
  size_t frames;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MixCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MixCase& mixCase, std::ostream* out) { *out << mixCase.name; }

// Values over the whole 16-bit range, with both extremes, different for every sample.
std::shared_ptr<const SampleData> MakeSample(const SampleSpec& spec, uint32_t seed) {
  auto sample = std::make_shared<SampleData>();
  sample->channels = spec.channels;
  sample->loop = spec.loop;
  sample->frames.resize(spec.frames * static_cast<size_t>(spec.channels));
  // Unsigned arithmetic wraps, so a seed gives the same values on each run and platform.
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < sample->frames.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const int value = static_cast<int>(state >> 16) - 32768;
    // Indexes 5, 102, 199 hold the highest value and 7, 96, 185 the lowest, so that interpolation
    // and sums meet full-scale jumps.
    sample->frames[i] = static_cast<int16_t>(i % 97 == 5 ? 32767 : i % 89 == 7 ? -32768 : value);
  }
  return sample;
}

// One playing in the plain mix: every frame checks the end, interpolates and glides on its own.
struct PlainVoice {
  std::shared_ptr<const SampleData> sample;
  // Position and step count sample frames in 32.32 fixed point: 22050 Hz at a 44100 Hz output
  // steps by 0x80000000, half a frame.
  uint64_t position = 0;
  uint64_t step = 0;
  double gain = 0, target = 0, left = 1, right = 1;
  bool stopping = false, done = false;

  void Frame(double rampStep, double& outLeft, double& outRight) {
    if (done) return;
    const size_t length = sample->FrameCount();
    const uint64_t end = static_cast<uint64_t>(length) << 32;
    if (position >= end) {
      if (!sample->loop) {
        done = true;
        return;
      }
      // A remainder and not one subtraction, because a step can be longer than the loop: 200000 Hz
      // at a 44100 Hz output moves about 4.5 frames through a loop of 3.
      position %= end;
    }
    const size_t index = static_cast<size_t>(position >> 32);
    // The last frame blends into the first when the sample loops, and holds its own value when it
    // does not.
    const size_t next = index + 1 < length ? index + 1 : (sample->loop ? 0 : index);
    const double fraction = static_cast<double>(position & 0xffffffffu) / 4294967296.0;
    const int channels = sample->channels;
    auto value = [&](size_t frame, int side) {
      return static_cast<double>(sample->frames[frame * static_cast<size_t>(channels) + static_cast<size_t>(side)]);
    };
    const int rightSide = channels == 2 ? 1 : 0;
    const double l = value(index, 0) + (value(next, 0) - value(index, 0)) * fraction;
    const double r = value(index, rightSide) + (value(next, rightSide) - value(index, rightSide)) * fraction;
    // The gain moves before it is used, so the first frame after a stop is already quieter. The
    // min and max land exactly on the target, so a stopped voice does reach 0.
    gain = gain < target ? std::min(gain + rampStep, target) : std::max(gain - rampStep, target);
    outLeft += l * gain * left;
    outRight += r * gain * right;
    position += step;
    // Checked after the frame has been added, so the last frame is still heard and the voice reads
    // as done right behind it. A glide to volume 0 without a stop leaves the voice running.
    if ((position >= end && !sample->loop) || (stopping && gain <= 0)) done = true;
  }
};

double Gain(int volume) { return std::clamp(volume, 0, 64) / 64.0; }

class MixerMatchesPlainMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixerMatchesPlainMix, WithinRounding) {
  const MixCase& mixCase = GetParam();
  Mixer mixer(mixCase.outputRate);
  // One effect channel for each playing, so no start has to take a channel from another.
  mixer.SetEffectChannels(static_cast<int>(mixCase.playings.size()));
  // The gain change per output frame for a full glide from 1 to 0. The lower bound of 1 keeps a
  // very short ramp from dividing by zero.
  const double rampStep = 1.0 / std::max(1, mixCase.outputRate * kMixerRampMs / 1000);
  std::vector<PlainVoice> plain;
  for (size_t i = 0; i < mixCase.playings.size(); ++i) {
    const PlaySpec& play = mixCase.playings[i];
    PlainVoice voice;
    voice.sample = MakeSample(play.sample, static_cast<uint32_t>(i));
    voice.step = (static_cast<uint64_t>(play.rate) << 32) / static_cast<uint64_t>(mixCase.outputRate);
    voice.gain = voice.target = Gain(play.volume);
    // Panning turns one side down and leaves the other at full: 32 gives left 0.5 and right 1, -64
    // gives left 1 and right 0.
    voice.left = std::min(1.0, (64.0 - play.panning) / 64.0);
    voice.right = std::min(1.0, (64.0 + play.panning) / 64.0);
    ASSERT_TRUE(mixer.PlaySample(static_cast<uint32_t>(i + 1), 1, voice.sample, 100, play.rate, play.volume,
                                 play.panning));
    plain.push_back(voice);
  }
  // Mix calls of uneven lengths, cut at every event, so runs start and end anywhere in a block.
  const size_t lengths[] = {1, 3, 700, 511, 512, 2, 1500, 37, 513, 1024};
  size_t done = 0, call = 0, nextEvent = 0;
  int worst = 0;
  size_t worstAt = 0;
  while (done < mixCase.frames) {
    // An event is due once its frame has been reached, so it acts on the first frame of the next
    // mix call. Several events may share a frame.
    while (nextEvent < mixCase.events.size() && mixCase.events[nextEvent].frame <= done) {
      const Event& event = mixCase.events[nextEvent++];
      PlainVoice& voice = plain[event.voice];
      const auto handle = static_cast<uint32_t>(event.voice + 1);
      if (event.volume < 0) {
        // The expected answer is taken from the plain voice before it is marked as stopping. A
        // stop counts once: a second one, or one after the end, must return false.
        ASSERT_EQ(mixer.Stop(handle), !voice.done && !voice.stopping) << "stop of " << event.voice;
        voice.stopping = true;
        voice.target = 0;
      } else {
        ASSERT_EQ(mixer.SetVolume(handle, event.volume), !voice.done && !voice.stopping);
        // A volume change must not lift a voice that is already gliding to its end.
        if (!voice.stopping) voice.target = Gain(event.volume);
      }
    }
    size_t count = std::min(lengths[call++ % std::size(lengths)], mixCase.frames - done);
    // Events due by now have been used up, so the next one lies ahead and the count stays at least
    // 1.
    if (nextEvent < mixCase.events.size()) count = std::min(count, mixCase.events[nextEvent].frame - done);
    std::vector<int16_t> out(2 * count);
    mixer.Mix(out.data(), count);
    for (size_t frame = 0; frame < count; ++frame) {
      double left = 0, right = 0;
      for (PlainVoice& voice : plain) voice.Frame(rampStep, left, right);
      const double expected[2] = {left, right};
      for (int side = 0; side < 2; ++side) {
        // The sum of all voices is clipped and rounded once, at the end. Clipping voice by voice
        // would give another result when loud ones cancel out.
        const auto want = static_cast<int>(std::lrint(std::clamp(expected[side], -32768.0, 32767.0)));
        const int difference = std::abs(out[2 * frame + static_cast<size_t>(side)] - want);
        // The largest difference is kept and checked after the run, so a bad case gives one
        // message with its frame and not thousands.
        if (difference > worst) {
          worst = difference;
          worstAt = done + frame;
        }
      }
    }
    done += count;
    for (size_t i = 0; i < plain.size(); ++i) {
      const auto handle = static_cast<uint32_t>(i + 1);
      // A stopped voice is skipped, since its plain copy stays not done until the glide is over
      // and so does not tell what the mixer should report.
      if (!plain[i].stopping) {
        EXPECT_EQ(mixer.IsSounding(handle), !plain[i].done) << "playing " << i << " at " << done;
      }
    }
  }
  EXPECT_LE(worst, 2) << "at frame " << worstAt;
}

// Playings of one kind at several rates, with the given sample.
std::vector<PlaySpec> AtRates(SampleSpec sample, std::vector<uint32_t> rates) {
  std::vector<PlaySpec> playings;
  // Volume and panning vary with the index so that no two playings of a case are alike: index 0
  // gets volume 16 and panning -64, index 1 gets 23 and -41.
  for (size_t i = 0; i < rates.size(); ++i)
    playings.push_back({sample, rates[i], 16 + static_cast<int>(i * 7 % 49), static_cast<int>(i * 23 % 129) - 64});
  return playings;
}

// Thirty-two playings like a busy game's: mixed rates, mono and stereo, some ending, some looping.
std::vector<PlaySpec> Busy() {
  const uint32_t rates[] = {22025, 11025, 44100, 22050, 11000, 48000, 8000, 32000, 88200, 44100};
  std::vector<PlaySpec> playings;
  for (size_t i = 0; i < 32; ++i) {
    // Even indexes are mono and odd ones stereo; indexes divisible by 3 play once. Lengths run
    // from 900 to 12463 frames.
    const SampleSpec sample{i % 2 == 0 ? 1 : 2, 900 + 373 * i, i % 3 != 0};
    playings.push_back({sample, rates[i % std::size(rates)], 64 - static_cast<int>(i), static_cast<int>(i * 4) - 64});
  }
  return playings;
}

std::vector<Event> BusyEvents() {
  std::vector<Event> events;
  // These stops hit the playings that do not loop. Some come too late: playing 9 has 4257 frames
  // at the output rate and is stopped at 4313, so that stop must return false.
  for (size_t i = 0; i < 32; i += 3) events.push_back({200 + 457 * i, i, -1});
  for (size_t i = 1; i < 32; i += 4) events.push_back({300 + 311 * i, i, static_cast<int>(i % 5) * 16});
  // The two series overlap in time, and the test needs its events in order.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return events;
}

// The lengths of the runs are chosen against the samples. In sampleEnds, 777 frames at 4000000 Hz
// are over after 9 output frames, while in oneFrameOnce the playing at 1 Hz outlasts the whole
// run. In rampAcrossTheEnd the stop comes 50 frames before the sample's end and the change to
// volume 0 comes 80 frames before.
INSTANTIATE_TEST_SUITE_P(
    Mixes, MixerMatchesPlainMix,
    ::testing::Values(
        MixCase{"outputRateMono", 44100, AtRates({1, 3000, true}, {44100, 44100, 44100}), {}, 10000},
        MixCase{"outputRateStereo", 44100, AtRates({2, 3001, true}, {44100, 44100}), {}, 10000},
        MixCase{"belowMono", 44100, AtRates({1, 2000, true}, {22025, 11025, 11000, 8000, 22050, 1}), {}, 12000},
        MixCase{"belowStereo", 44100, AtRates({2, 2000, true}, {22025, 11025, 11000, 8000, 22050}), {}, 12000},
        MixCase{"aboveMono", 44100, AtRates({1, 2000, true}, {48000, 88200, 96000, 44101, 4000000}), {}, 12000},
        MixCase{"aboveStereo", 44100, AtRates({2, 2000, true}, {48000, 88200, 96000, 44101, 4000000}), {}, 12000},
        MixCase{"otherOutputRate", 48000, AtRates({2, 1500, true}, {44100, 48000, 22050, 96000}), {}, 9000},
        MixCase{"sampleEnds", 44100, AtRates({1, 777, false}, {44100, 22025, 11000, 48000, 88200, 4000000}), {}, 8000},
        MixCase{"stereoSampleEnds", 44100, AtRates({2, 513, false}, {44100, 22025, 11000, 48000, 88200}), {}, 8000},
        MixCase{"tinyLoops", 44100, AtRates({1, 1, true}, {44100, 22025, 48000}), {}, 3000},
        MixCase{"shortLoops", 44100, AtRates({2, 3, true}, {44100, 22025, 48000, 200000}), {}, 3000},
        MixCase{"oneFrameOnce", 44100, AtRates({1, 1, false}, {44100, 22025, 1}), {}, 3000},
        MixCase{"stopsAndVolumes", 44100, AtRates({1, 5000, true}, {44100, 22025, 48000, 11025}),
                {{100, 0, 0}, {100, 1, 10}, {511, 2, -1}, {512, 3, 64}, {900, 0, 64}, {1500, 1, -1},
                 {1600, 0, -1}, {1700, 3, -1}, {1701, 3, -1}},
                4000},
        MixCase{"rampsOverLoopWraps", 44100, AtRates({2, 61, true}, {44100, 22025, 48000, 11000}),
                {{30, 0, 5}, {30, 1, -1}, {40, 2, 64}, {40, 3, 0}, {800, 3, 64}, {1000, 2, -1}, {1000, 0, -1}},
                3000},
        MixCase{"rampAcrossTheEnd", 44100, AtRates({2, 300, false}, {44100, 22050}), {{250, 0, -1}, {520, 1, 0}}, 2000},
        MixCase{"busyGame", 44100, Busy(), BusyEvents(), 20000}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

}  // namespace
