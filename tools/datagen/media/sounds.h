// SPDX-License-Identifier: GPL-2.0-or-later
// The game's sound samples: each one synthesised at the rate the game plays it, so that it sounds
// as designed, and written as a RIFF WAVE file.
#pragma once
#include <string>

#include "media/synth.h"

namespace media {

struct SoundDesign {
  const char* fileName;   // inside the output folder
  int rate;               // the rate the game plays it at, also the rate it is recorded at
  synth::Buffer (*make)(int rate);
  double peak;            // of full scale: the sound's level, with headroom for what it overlaps
};

// The table of every sample, in file order.
const SoundDesign* SoundDesigns(int* count);

// Takes out any offset, fades both ends in a few milliseconds, then brings the peak to `peak`.
void FinishSample(synth::Buffer& samples, int rate, double peak);

// Writes every sample into `dir`. False with `error` set when a file cannot be written.
bool WriteSounds(const std::string& dir, std::string* error);

// The spoken alert: the speech synthesiser's words when it gives the same recording twice,
// otherwise a synthesised robot voice (defined in voice.cpp).
synth::Buffer MakeVoice(int rate);

}  // namespace media
