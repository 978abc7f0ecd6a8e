// SPDX-License-Identifier: GPL-2.0-or-later
// The instruments: each tonal one is an attack followed by a loop that holds whole cycles of every
// partial, so the loop joins without a click; drums play once.
#include "media/instruments.h"

#include <algorithm>
#include <cmath>

#include "media/synth.h"

namespace media {
namespace {

constexpr double kInstrumentPeak = 0.95;
constexpr double kHighestPartial = 0.45;  // cycles a sample

struct Partial {
  double cycles;       // whole cycles over the loop
  double level;        // amplitude once the attack is over
  double attackLevel;  // amplitude at the very start
};

struct Loop {
  size_t length;  // samples, even
  int rootCycles;
};

// The loop length near `target` samples that holds a multiple of `multiple` root cycles with the
// smallest pitch error at `rate`.
Loop FindLoop(double rootFrequency, double rate, int multiple, size_t target) {
  Loop best{target, 1};
  double bestError = 1e9;
  for (size_t length = (target * 3 / 4) & ~size_t{1}; length <= target * 5 / 4; length += 2) {
    const double cycles = std::round(length * rootFrequency / rate / multiple) * multiple;
    if (cycles <= 0) continue;
    const double error = std::fabs(std::log(cycles * rate / length / rootFrequency));
    if (error < bestError) {
      bestError = error;
      best = {length, static_cast<int>(cycles)};
    }
  }
  return best;
}

std::vector<int8_t> ToBytes(synth::Buffer samples) {
  synth::Normalise(samples, kInstrumentPeak);
  std::vector<int8_t> bytes(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    bytes[i] = static_cast<int8_t>(std::clamp(std::lround(samples[i] * 127.0), -127L, 127L));
  }
  return bytes;
}

// An attack of `attackLength` samples (rising over `rise`, partials gliding from their attack
// levels) and then one loop of `loopLength` samples.
ModSample LoopedTone(const char* name, int volume, const std::vector<Partial>& partials, size_t loopLength,
                     size_t attackLength, size_t rise) {
  synth::Buffer samples(attackLength + loopLength, 0.0f);
  std::vector<Partial> audible;  // partials past the recording's Nyquist limit would alias
  for (const Partial& p : partials) {
    if (p.cycles < kHighestPartial * loopLength) audible.push_back(p);
  }
  for (size_t i = 0; i < samples.size(); ++i) {
    const double gain = i < rise ? static_cast<double>(i) / rise : 1.0;
    const double left = i < attackLength ? 1.0 - static_cast<double>(i) / attackLength : 0.0;
    double v = 0.0;
    for (const Partial& p : audible) {
      const double level = p.level + (p.attackLevel - p.level) * left * left;
      v += level * std::sin(synth::kTwoPi * p.cycles * static_cast<double>(i) / loopLength);
    }
    samples[i] = static_cast<float>(gain * v);
  }
  ModSample sample{name, ToBytes(samples), volume, attackLength, loopLength};
  return sample;
}

// A plucked, slightly hollow bass: saw partials with the odd ones stronger, bright at the pluck.
ModSample Bass() {
  const double root = synth::NoteFrequency(kBassPitchAtMiddle);
  const Loop loop = FindLoop(root, kModMiddleRate, 1, 4096);
  std::vector<Partial> partials;
  for (int h = 1; h <= 14; ++h) {
    const double level = (h % 2 ? 1.0 : 0.55) / h * std::exp(-0.12 * h);
    partials.push_back({static_cast<double>(loop.rootCycles * h), level, level * (1.8 + 0.25 * h)});
  }
  return LoopedTone("bass", 44, partials, loop.length, 1600, 24);
}

// A soft chord of three notes in just intonation, each a mellow saw with a detuned twin one cycle
// a loop apart, so the chord slowly shimmers.
ModSample Pad(const char* name, const int ratio[3], int denominator) {
  const double root = synth::NoteFrequency(kPadPitchAtMiddle);
  const Loop loop = FindLoop(root, kModMiddleRate, denominator, 8192);
  const int unit = loop.rootCycles / denominator;  // cycles of the chord's common fundamental
  std::vector<Partial> partials;
  for (int n = 0; n < 3; ++n) {
    for (int h = 1; h <= 6; ++h) {
      const double cycles = static_cast<double>(unit * ratio[n] * h);
      const double level = 0.5 / h * std::exp(-0.25 * h);
      partials.push_back({cycles, level, 0.0});
      partials.push_back({cycles + 1.0, level * 0.8, 0.0});
    }
  }
  return LoopedTone(name, 44, partials, loop.length, 1400, 1400);
}

// A square-ish lead with its upper partials rolled off, a little brighter as each note starts.
ModSample Lead() {
  const double root = synth::NoteFrequency(kLeadPitchAtMiddle);
  const Loop loop = FindLoop(root, kModMiddleRate, 1, 2048);
  std::vector<Partial> partials;
  for (int h = 1; h <= 13; ++h) {
    const double level = (h % 2 ? 1.0 : 0.18) / h * std::exp(-0.08 * h);
    partials.push_back({static_cast<double>(loop.rootCycles * h), level, level * 1.6});
  }
  return LoopedTone("lead", 44, partials, loop.length, 600, 16);
}

// A one-shot drum recorded at the rate its note plays it.
// The first two bytes stay silent, as players of the format expect of a sample that plays once.
struct DrumState {
  synth::Rng rng{0x4472756Dull};
  synth::OnePole filter;
};

ModSample Drum(const char* name, int note, double seconds, float (*voice)(double t, DrumState& state, int rate)) {
  const int rate = static_cast<int>(std::lround(ModNoteRate(note)));
  synth::Buffer samples(synth::Frames(seconds, rate) & ~size_t{1}, 0.0f);
  DrumState state;
  for (size_t i = 2; i < samples.size(); ++i) samples[i] = voice(static_cast<double>(i) / rate, state, rate);
  synth::FadeEdges(samples, rate, 0.0, 0.01);
  ModSample sample{name, ToBytes(samples), 64, 0, 0};
  return sample;
}

float KickVoice(double t, DrumState& state, int) {
  // The phase of a sine falling from 160 Hz towards 45 Hz, in closed form.
  const double phase = 45.0 * t + (115.0 / 28.0) * (1.0 - std::exp(-28.0 * t));
  const double click = state.rng.Bipolar() * synth::ExpDecay(t, 300.0) * 0.3;
  return static_cast<float>(std::sin(synth::kTwoPi * phase) * synth::AttackDecay(t, 0.002, 9.0) + click);
}

float SnareVoice(double t, DrumState& state, int) {
  const double body = std::sin(synth::kTwoPi * 185.0 * t) * synth::ExpDecay(t, 30.0);
  const double rattle = state.rng.Bipolar() * synth::AttackDecay(t, 0.001, 16.0);
  return static_cast<float>(0.6 * body + 0.8 * rattle);
}

float HatVoice(double t, DrumState& state, int rate) {
  const float noise = static_cast<float>(state.rng.Bipolar());
  return static_cast<float>(state.filter.HighPass(noise, 7000, rate) * synth::ExpDecay(t, 55.0));
}

}  // namespace

std::vector<ModSample> MakeInstruments() {
  static const int kMajor[3] = {4, 5, 6};
  static const int kMinor[3] = {10, 12, 15};
  return {
      Drum("kick", kKickNote, 0.32, KickVoice),
      Drum("snare", kSnareNote, 0.22, SnareVoice),
      Drum("hat", kHatNote, 0.07, HatVoice),
      Bass(),
      Pad("pad major", kMajor, 4),
      Pad("pad minor", kMinor, 10),
      Lead(),
  };
}

}  // namespace media
