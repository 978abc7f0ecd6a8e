// SPDX-License-Identifier: GPL-2.0-or-later
// Patterns written as text, one line a channel: tokens "symbol:rows" (rows 1 when left out),
// each taking that many rows of the 64. Symbols: a pitch ("E5", "F#4", "Bb3") on the bass and lead
// lines, a chord ("Am", "F#", "Bbm") on the pad line, "k", "s" or "h" (kick, snare, hat) on the drum
// line, and "-" for silence on any line. A "|" between tokens marks a bar and takes no rows.
#pragma once
#include <string>

#include "writers/mod_writer.h"

namespace media {

using namespace modwriter;  // the module format's songs, samples and notes

enum Channel { kDrumChannel, kBassChannel, kPadChannel, kLeadChannel };

struct PatternScore {
  std::string drums, bass, pads, lead;
};

// Fills `out` from the four lines; false with `error` naming the line and token that do not fit
// (an unknown symbol, a pitch the instrument cannot reach, a line not exactly 64 rows).
bool BuildPattern(const PatternScore& score, ModPattern* out, std::string* error);

// A pitch name as a MIDI number (60 = C4); -1 when it is not one.
int ParsePitch(const std::string& name);

}  // namespace media
