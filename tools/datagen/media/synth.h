// SPDX-License-Identifier: GPL-2.0-or-later
// A small synthesis toolkit for the generated samples and instruments: a seeded generator of our own,
// oscillators, envelopes, filters and buffer helpers. Everything is plain arithmetic, so every run
// gives the same numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

using Buffer = std::vector<float>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Our own generator (splitmix64): the same seed gives the same sequence on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  double Uniform();   // [0, 1)
  double Bipolar();   // [-1, 1)
 private:
  uint64_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// A phase-accumulating oscillator; saw and pulse shapes are smoothed at their steps (polyBLEP) so
// that high notes do not alias into whistles.
class Osc {
 public:
  explicit Osc(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}
  float Next(double frequency, int rate);
  double Phase() const { return phase_; }
 private:
  Wave wave_;
  double phase_;  // in cycles, 0 to 1
};

// A one-pole low-pass and high-pass, and a state-variable filter for band-passed noise sweeps.
class OnePole {
 public:
  float LowPass(float in, double cutoff, int rate);
  float HighPass(float in, double cutoff, int rate);
 private:
  float state_ = 0.0f;
};

class StateVariable {
 public:
  struct Out { float low, band, high; };
  Out Next(float in, double cutoff, double q, int rate);
 private:
  float low_ = 0.0f;
  float band_ = 0.0f;
};

size_t Frames(double seconds, int rate);
double Lerp(double a, double b, double t);
// Envelope shapes over t in [0, 1].
double ExpDecay(double t, double rate);                       // 1 falling towards 0
double AttackDecay(double t, double attack, double decay);    // rises over `attack`, then decays
double NoteFrequency(double midiNote);                        // A4 = 69 = 440 Hz

void MixInto(Buffer& dst, const Buffer& src, size_t offset, double gain);
// Short raised-cosine fades so that a sample starts and ends at silence without a click.
void FadeEdges(Buffer& buffer, int rate, double fadeInSeconds, double fadeOutSeconds);
// Scales so that the largest magnitude is `peak` (a silent buffer stays silent).
void Normalise(Buffer& buffer, double peak);
float Peak(const Buffer& buffer);
// A gentle high-pass that takes out any constant offset.
void RemoveDc(Buffer& buffer, int rate);
// Soft saturation that keeps small values nearly linear and never passes +-1.
void SoftClip(Buffer& buffer, double drive);

}  // namespace synth
