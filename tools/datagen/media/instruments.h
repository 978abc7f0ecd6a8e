// SPDX-License-Identifier: GPL-2.0-or-later
// The music's instruments: drums of noise and swept sines, and looped tones for the bass, the chord
// pads and the lead, built from partials that repeat exactly over their loop.
#pragma once
#include <vector>

#include "writers/mod_writer.h"

namespace media {

using namespace modwriter;  // the module format's songs, samples and notes

// Sample numbers in the modules (1-based, as the patterns name them).
enum Instrument { kKick = 1, kSnare, kHat, kBass, kPadMajor, kPadMinor, kLead, kInstrumentCount = kLead };

// The pitch (MIDI number, 60 = middle C) that sounds when a tonal instrument plays C-2.
constexpr int kBassPitchAtMiddle = 48;
constexpr int kPadPitchAtMiddle = 48;   // the root of the chord
constexpr int kLeadPitchAtMiddle = 72;
// The note each drum is played at, and recorded for.
constexpr int kKickNote = 12;
constexpr int kSnareNote = 24;
constexpr int kHatNote = 33;

// All seven instruments, in sample-number order.
std::vector<ModSample> MakeInstruments();

}  // namespace media
