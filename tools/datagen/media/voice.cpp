// SPDX-License-Identifier: GPL-2.0-or-later
// The spoken alert: "Warning. Incoming blocks." from the speech synthesiser, run with a fixed voice
// and settings, or a formant-synthesised robot voice when the synthesiser is missing or does not
// give the same recording twice.
#include <cmath>
#include <cstdio>
#include <vector>

#include "media/sounds.h"
#include "media/wave_file.h"

namespace media {
namespace {

constexpr const char* kSpeechCommand =
    "espeak-ng -v en-us -s 140 -p 30 -a 160 --stdout \"Warning. Incoming blocks.\" 2>/dev/null";

std::vector<uint8_t> RunSpeech() {
  std::vector<uint8_t> bytes;
  std::FILE* pipe = popen(kSpeechCommand, "r");
  if (!pipe) return bytes;
  uint8_t chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (pclose(pipe) != 0) bytes.clear();
  return bytes;
}

// The public-address colour: a band of 250 Hz to 3.5 kHz with a little saturation.
void PublicAddress(synth::Buffer& samples, int rate) {
  synth::OnePole low;
  synth::OnePole high;
  for (float& v : samples) v = high.HighPass(low.LowPass(v, 3500, rate), 250, rate);
  synth::Normalise(samples, 1.0);
  synth::SoftClip(samples, 1.8);
}

struct Syllable {
  double length;       // seconds of voice
  double formant1, formant2;
  double pitch;        // Hz of the buzz
  double burst;        // seconds of noise before the vowel (a consonant)
  double pause;        // seconds of silence after
};

// "War-ning. In-co-ming blocks." as buzz through two vowel formants, monotone like a machine.
synth::Buffer RobotVoice(int rate) {
  const Syllable words[] = {
      {0.20, 600, 900, 118, 0.00, 0.02},  {0.18, 350, 2200, 112, 0.03, 0.30},
      {0.14, 400, 2100, 118, 0.00, 0.02}, {0.14, 550, 950, 118, 0.04, 0.02},
      {0.16, 350, 2200, 112, 0.03, 0.08}, {0.28, 600, 1000, 106, 0.05, 0.10},
  };
  synth::Buffer out;
  synth::Rng rng(0x566F696365ull);
  for (const Syllable& s : words) {
    synth::StateVariable hiss;
    for (size_t i = 0; i < synth::Frames(s.burst, rate); ++i) {
      out.push_back(0.3f * hiss.Next(static_cast<float>(rng.Bipolar()), 3500, 1.5, rate).band);
    }
    synth::Osc buzz(synth::Wave::Saw);
    synth::StateVariable f1, f2;
    const size_t n = synth::Frames(s.length, rate);
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / n;
      const float source = buzz.Next(s.pitch, rate);
      const double env = std::sin(synth::kPi * t);
      out.push_back(static_cast<float>(env * (f1.Next(source, s.formant1, 6, rate).band +
                                              0.6 * f2.Next(source, s.formant2, 8, rate).band)));
    }
    out.resize(out.size() + synth::Frames(s.pause, rate), 0.0f);
  }
  return out;
}

}  // namespace

synth::Buffer MakeVoice(int rate) {
  const std::vector<uint8_t> first = RunSpeech();
  synth::Buffer speech;
  int speechRate = 0;
  if (first.empty() || first != RunSpeech() || !DecodeWave(first, &speech, &speechRate) || speech.empty()) {
    std::fprintf(stderr, "datagen_media: speech synthesiser unavailable or unsteady, using the robot voice\n");
    speech = RobotVoice(rate);
    speechRate = rate;
  }
  synth::Buffer voice = Resample(speech, speechRate, rate);
  PublicAddress(voice, rate);
  return voice;
}

}  // namespace media
