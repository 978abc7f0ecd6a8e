// SPDX-License-Identifier: GPL-2.0-or-later
// The synthesis toolkit: generator, oscillators, filters and buffer helpers.
#include "media/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
// Produces raw sound one value at a time and reshapes finished buffers. The generator, oscillators
// and filters each carry state from call to call, so one object serves one signal and must be
// called once per frame, in order. The buffer helpers work in place and never change a buffer's
// length; RemoveDc runs a fresh filter across the whole sound.
constexpr double kDcCutoff = 15.0;  // Hz: below anything the sounds mean to play
}  // namespace

uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits fill a double exactly, and the factor is 2 to the power -53, so 1.0 itself is
// never returned.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::Bipolar() { return Uniform() * 2.0 - 1.0; }

namespace {

// The polyBLEP correction for a step at phase 0 of a cycle `dt` wide.
double PolyBlep(double t, double dt) {
  // Just after the step the correction runs from -1 to 0, just before it from 0 to 1. Added to a
  // rise from -1 to 1, both sides meet at 0; a falling step subtracts it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A pulse between -1 and 1 less its average, so that narrow pulses carry no DC.
double PulseWave(double phase, double dt, double width) {
  // At width 0.25 the average is -0.5, so the two levels become 1.5 and -0.5.
  double value = (phase < width ? 1.0 : -1.0) - (2.0 * width - 1.0);
  value += PolyBlep(phase, dt);
  double shifted = phase - width;
  if (shifted < 0.0) shifted += 1.0;
  value -= PolyBlep(shifted, dt);
  return value;
}

}  // namespace

float Osc::Next(double frequency, int rate) {
  // Capped at half a cycle per sample, which also keeps PolyBlep's two ranges from overlapping.
  const double dt = std::min(frequency / rate, 0.5);
  double value = 0.0;
  switch (wave_) {
    case Wave::Sine: value = std::sin(kTwoPi * phase_); break;
    case Wave::Triangle: value = 1.0 - 4.0 * std::fabs(phase_ - 0.5); break;
    case Wave::Saw: value = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt); break;
    case Wave::Square: value = PulseWave(phase_, dt, 0.5); break;
    case Wave::Pulse25: value = PulseWave(phase_, dt, 0.25); break;
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return static_cast<float>(value);
}

float OnePole::LowPass(float in, double cutoff, int rate) {
  // The share of the gap to the input closed in one sample; below 1 for a positive cutoff, so the
  // state never overshoots.
  const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
  state_ += static_cast<float>(a * (in - state_));
  return state_;
}

float OnePole::HighPass(float in, double cutoff, int rate) { return in - LowPass(in, cutoff, rate); }

StateVariable::Out StateVariable::Next(float in, double cutoff, double q, int rate) {
  const double f = 2.0 * std::sin(kPi * std::min(cutoff, rate / 6.0) / rate);
  const double damping = 1.0 / std::max(q, 0.5);
  // High uses the previous low and band; band is then updated before low, which takes the new
  // band.
  const float high = static_cast<float>(in - low_ - damping * band_);
  band_ += static_cast<float>(f * high);
  low_ += static_cast<float>(f * band_);
  return {low_, band_, high};
}

size_t Frames(double seconds, int rate) { return static_cast<size_t>(std::lround(seconds * rate)); }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

double ExpDecay(double t, double rate) { return std::exp(-rate * t); }

double AttackDecay(double t, double attack, double decay) {
  // An attack of 0 skips this division for t from 0 up.
  if (t < attack) return t / attack;
  return std::exp(-decay * (t - attack));
}

double NoteFrequency(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

void MixInto(Buffer& dst, const Buffer& src, size_t offset, double gain) {
  // Must come before the subtraction below, which would wrap round for an offset past the end.
  if (offset >= dst.size()) return;
  const size_t count = std::min(src.size(), dst.size() - offset);
  for (size_t i = 0; i < count; ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}

void FadeEdges(Buffer& buffer, int rate, double fadeInSeconds, double fadeOutSeconds) {
  const size_t n = buffer.size();
  const size_t in = std::min(Frames(fadeInSeconds, rate), n);
  const size_t out = std::min(Frames(fadeOutSeconds, rate), n);
  for (size_t i = 0; i < in; ++i) buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  for (size_t i = 0; i < out; ++i) {
    buffer[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
  }
}

float Peak(const Buffer& buffer) {
  float peak = 0.0f;
  for (float v : buffer) peak = std::max(peak, std::fabs(v));
  return peak;
}

void Normalise(Buffer& buffer, double peak) {
  const float current = Peak(buffer);
  if (current <= 0.0f) return;
  const float scale = static_cast<float>(peak / current);
  for (float& v : buffer) v *= scale;
}

void RemoveDc(Buffer& buffer, int rate) {
  OnePole average;
  for (float& v : buffer) v = average.HighPass(v, kDcCutoff, rate);
}

void SoftClip(Buffer& buffer, double drive) {
  // Dividing by this maps an input of 1 back to 1; drive must not be 0.
  const double norm = std::tanh(drive);
  for (float& v : buffer) v = static_cast<float>(std::tanh(drive * v) / norm);
}

}  // namespace synth
