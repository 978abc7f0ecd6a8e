// SPDX-License-Identifier: GPL-2.0-or-later
// The designs of the menu and game sounds: blips, chimes, the alarm, bomb sounds, blast and thud.
#include "media/sounds.h"

#include <cmath>

#include "media/wave_file.h"
#include "writers/file_bytes.h"

namespace media {
namespace {

using synth::Buffer;

constexpr double kEdgeFade = 0.004;

// A soft sine blip that glides up a little: the highlight moving.
Buffer MenuMove(int rate) {
  Buffer out(synth::Frames(0.07, rate));
  synth::Osc tone(synth::Wave::Sine);
  synth::Osc overtone(synth::Wave::Triangle);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = synth::Lerp(1250.0, 1700.0, std::min(1.0, t / 0.03));
    const double env = synth::AttackDecay(t, 0.002, 60.0);
    out[i] = static_cast<float>(env * (tone.Next(f, rate) + 0.15 * overtone.Next(2.0 * f, rate)));
  }
  return out;
}

// One bell-like strike: a sine with a weaker inharmonic partial, decaying.
void AddBell(Buffer& out, int rate, double start, double frequency, double decay, double gain) {
  const size_t first = synth::Frames(start, rate);
  synth::Osc body(synth::Wave::Sine);
  synth::Osc partial(synth::Wave::Sine);
  synth::Osc octave(synth::Wave::Sine);
  for (size_t i = first; i < out.size(); ++i) {
    const double t = static_cast<double>(i - first) / rate;
    const double env = synth::AttackDecay(t, 0.003, decay);
    const double v = body.Next(frequency, rate) + 0.25 * octave.Next(2.0 * frequency, rate) +
                     0.12 * partial.Next(2.76 * frequency, rate) * synth::ExpDecay(t, 18.0);
    out[i] += static_cast<float>(gain * env * v);
  }
}

// Two rising chime notes: a choice confirmed.
Buffer MenuSelect(int rate) {
  Buffer out(synth::Frames(0.42, rate));
  AddBell(out, rate, 0.0, synth::NoteFrequency(88), 14.0, 0.8);   // E6
  AddBell(out, rate, 0.075, synth::NoteFrequency(95), 9.0, 1.0);  // B6
  return out;
}

// A brassy siren wail, low-high-low, that loops: the frequency swings along a full cosine and its
// centre is chosen so the recording holds a whole number of cycles, so the end meets the start at a
// zero crossing in the same phase.
Buffer Alarm(int rate) {
  constexpr double kSeconds = 0.75;
  constexpr double kCycles = 480.0;  // centre frequency 640 Hz over the whole recording
  constexpr double kSwing = 200.0;
  constexpr int kHarmonics = 5;
  const size_t n = synth::Frames(kSeconds, rate);
  const double centre = kCycles * rate / static_cast<double>(n);
  Buffer out(n);
  double phase = 0.0;  // in cycles
  for (size_t i = 0; i < n; ++i) {
    const double position = static_cast<double>(i) / n;
    double v = 0.0;
    for (int h = 1; h <= kHarmonics; ++h) v += std::sin(synth::kTwoPi * h * phase) / h;
    const double tremolo = 0.85 + 0.15 * std::cos(synth::kTwoPi * 6.0 * position);
    out[i] = static_cast<float>(v * tremolo);
    phase += (centre - kSwing * std::cos(synth::kTwoPi * position)) / rate;
    phase -= std::floor(phase);
  }
  return out;
}

// A square-ish note with its own short envelope, added at `start`.
void AddNote(Buffer& out, int rate, double start, double length, double frequency, synth::Wave wave,
             double gain) {
  const size_t first = synth::Frames(start, rate);
  const size_t count = synth::Frames(length, rate);
  synth::Osc osc(wave);
  synth::OnePole soften;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double release = std::min(1.0, (length - t) / 0.015);
    const double env = std::min(1.0, t / 0.003) * release * (0.6 + 0.4 * synth::ExpDecay(t, 12.0));
    out[first + i] += static_cast<float>(gain * env * soften.LowPass(osc.Next(frequency, rate), 5000, rate));
  }
}

// Four rising notes of a major chord with a faint echo: a bomb won.
Buffer BombScored(int rate) {
  Buffer out(synth::Frames(0.75, rate));
  const int notes[] = {72, 76, 79, 84};
  for (int echo = 0; echo < 2; ++echo) {
    for (int k = 0; k < 4; ++k) {
      const double start = 0.07 * k + 0.16 * echo;
      const double length = k == 3 ? 0.3 : 0.09;
      AddNote(out, rate, start, length, synth::NoteFrequency(notes[k]), synth::Wave::Pulse25,
              echo == 0 ? 0.6 : 0.18);
    }
  }
  return out;
}

// Band-passed noise sweeping upwards over a rising tone: the bomb launched.
Buffer BombFired(int rate) {
  Buffer out(synth::Frames(0.6, rate));
  synth::Rng rng(0x6F6D6272ull);
  synth::StateVariable filter;
  synth::Osc tone(synth::Wave::Triangle);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double sweep = t / 0.6;
    const double env = std::sin(synth::kPi * std::pow(sweep, 0.6));
    const float noise = filter.Next(static_cast<float>(rng.Bipolar()), 300.0 * std::pow(14.0, sweep), 2.5, rate).band;
    const double whistle = 0.25 * tone.Next(synth::Lerp(220.0, 990.0, sweep), rate);
    out[i] = static_cast<float>(env * (1.4 * noise + whistle));
  }
  return out;
}

// Three sharp beeps: the bomb piece is falling.
Buffer BombInPlay(int rate) {
  Buffer out(synth::Frames(0.42, rate));
  for (int k = 0; k < 3; ++k) AddNote(out, rate, 0.13 * k, 0.07, 1046.5, synth::Wave::Square, 0.5);
  return out;
}

// Two low detuned buzzes: no second bomb.
Buffer BombHeld(int rate) {
  Buffer out(synth::Frames(0.26, rate));
  for (int k = 0; k < 2; ++k) {
    AddNote(out, rate, 0.13 * k, 0.1, 110.0, synth::Wave::Saw, 0.5);
    AddNote(out, rate, 0.13 * k, 0.1, 116.5, synth::Wave::Saw, 0.5);
  }
  return out;
}

// A slow falling phrase ending on a long wavering note: the game is over. Each note is struck and
// dies away rather than held, so the phrase carries at a level near the music's without its peaks
// sinking into the music.
Buffer GameOver(int rate) {
  Buffer out(synth::Frames(1.9, rate));
  struct Step { int note; double start, length, decay; };
  const Step steps[] = {{67, 0.0, 0.28, 4.0}, {66, 0.3, 0.28, 4.0}, {65, 0.6, 0.28, 4.0}, {64, 0.9, 0.95, 2.0}};
  for (const Step& s : steps) {
    const size_t first = synth::Frames(s.start, rate);
    synth::Osc body(synth::Wave::Triangle);
    synth::Osc edge(synth::Wave::Saw);
    synth::OnePole soften;
    const size_t count = synth::Frames(s.length, rate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double vibrato = t > 0.25 ? 0.012 * std::sin(synth::kTwoPi * 5.0 * t) : 0.0;
      const double f = synth::NoteFrequency(s.note) * (1.0 + vibrato);
      const double env = std::min(1.0, t / 0.01) * std::min(1.0, (s.length - t) / 0.06) *
                         (0.2 + 0.8 * synth::ExpDecay(t, s.decay));
      const double v = body.Next(f, rate) + 0.3 * soften.LowPass(edge.Next(f, rate), 1800, rate);
      out[first + i] += static_cast<float>(env * v);
    }
  }
  return out;
}

// Noise through a closing low-pass with crackle, over a falling low boom: the blast.
Buffer Blast(int rate) {
  Buffer out(synth::Frames(1.5, rate));
  synth::Rng rng(0x426C617374ull);
  synth::OnePole body;
  synth::OnePole rumble;
  synth::Osc boom(synth::Wave::Sine);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double cutoff = 300.0 + 4500.0 * synth::ExpDecay(t, 4.0);
    const float white = static_cast<float>(rng.Bipolar());
    const double crackle = rng.Uniform() < 0.004 * synth::ExpDecay(t, 3.0) ? rng.Bipolar() * 2.0 : 0.0;
    const double noise = body.LowPass(white, cutoff, rate) * 2.2 * synth::AttackDecay(t, 0.004, 3.2);
    const double low = rumble.LowPass(white, 120.0, rate) * 6.0 * synth::ExpDecay(t, 2.0);
    const double thump = boom.Next(synth::Lerp(70.0, 32.0, std::min(1.0, t / 0.8)), rate) *
                         synth::AttackDecay(t, 0.006, 3.5);
    out[i] = static_cast<float>(noise + low + 0.9 * thump + crackle * 0.5);
  }
  synth::SoftClip(out, 1.5);
  return out;
}

// A very short bright tick: the piece turned.
Buffer Rotation(int rate) {
  Buffer out(synth::Frames(0.04, rate));
  synth::Rng rng(0x526F74ull);
  synth::OnePole air;
  synth::Osc tick(synth::Wave::Sine);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double noise = air.HighPass(static_cast<float>(rng.Bipolar()), 2500, rate) * synth::ExpDecay(t, 400.0);
    out[i] = static_cast<float>(noise + 0.7 * tick.Next(2100.0, rate) * synth::AttackDecay(t, 0.001, 120.0));
  }
  return out;
}

// A low thump with a dull knock on top: the piece dropped hard.
Buffer HardDrop(int rate) {
  Buffer out(synth::Frames(0.22, rate));
  synth::Rng rng(0x44726F70ull);
  synth::OnePole knock;
  synth::Osc body(synth::Wave::Sine);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = 45.0 + 90.0 * synth::ExpDecay(t, 30.0);
    const double noise = knock.LowPass(static_cast<float>(rng.Bipolar()), 900, rate) * synth::ExpDecay(t, 60.0);
    out[i] = static_cast<float>(body.Next(f, rate) * synth::AttackDecay(t, 0.002, 16.0) + 1.5 * noise);
  }
  return out;
}

// A rising sweep with random glints of a pentatonic scale on top: a row cleared.
Buffer RowCleared(int rate) {
  Buffer out(synth::Frames(0.62, rate));
  synth::Osc sweep(synth::Wave::Sine);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = 700.0 * std::pow(4.5, std::min(1.0, t / 0.4));
    out[i] = static_cast<float>(0.45 * sweep.Next(f, rate) * synth::AttackDecay(t, 0.01, 6.0));
  }
  synth::Rng rng(0x526F7773ull);
  const int pentatonic[] = {0, 2, 4, 7, 9};
  for (int k = 0; k < 14; ++k) {
    const double start = 0.03 * k + 0.02 * rng.Uniform();
    const int note = 84 + 12 * static_cast<int>(rng.Next() % 2) + pentatonic[rng.Next() % 5];
    AddBell(out, rate, start, synth::NoteFrequency(note), 30.0, 0.22);
  }
  return out;
}

// The levels leave room for what the game plays together, at its volumes (64 unless told), over
// the music at 25 of 64 (a peak of about 0.22): the menu's move and select sounds over the menu
// music; the voice over the alarm at 40 (the alert, at most 6 dB louder than the music); a hard
// drop, the row cleared and the blast at once, and the bomb's sounds, over the game music. The
// game-over jingle follows the game music, at most 6 dB louder than it too.
const SoundDesign kDesigns[] = {
    {"data001.pxd", 22050, MenuMove, 0.30},   {"data002.pxd", 22050, MenuSelect, 0.45},
    {"data003.pxd", 11000, Alarm, 0.22},      {"data004.pxd", 22050, MakeVoice, 0.50},
    {"data005.pxd", 22025, BombScored, 0.35}, {"data006.pxd", 22025, BombFired, 0.35},
    {"data007.pxd", 22025, BombInPlay, 0.30}, {"data008.pxd", 22025, BombHeld, 0.35},
    {"data009.pxd", 22025, GameOver, 0.25},   {"data010.pxd", 11025, Blast, 0.26},
    {"data011.pxd", 22025, Rotation, 0.25},   {"data012.pxd", 22025, HardDrop, 0.26},
    {"data013.pxd", 22025, RowCleared, 0.24},
};

}  // namespace

const SoundDesign* SoundDesigns(int* count) {
  *count = static_cast<int>(std::size(kDesigns));
  return kDesigns;
}

void FinishSample(synth::Buffer& samples, int rate, double peak) {
  synth::RemoveDc(samples, rate);
  synth::FadeEdges(samples, rate, kEdgeFade, kEdgeFade);
  synth::Normalise(samples, peak);
}

bool WriteSounds(const std::string& dir, std::string* error) {
  for (const SoundDesign& design : kDesigns) {
    synth::Buffer samples = design.make(design.rate);
    FinishSample(samples, design.rate, design.peak);
    const std::string path = dir + "/" + design.fileName;
    if (!WriteFileBytes(path, EncodeWave(samples, design.rate))) {
      *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace media
