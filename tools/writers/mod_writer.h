// SPDX-License-Identifier: GPL-2.0-or-later
// The ProTracker module writer: "M.K." modules of four channels, 31 samples of 8-bit signed data,
// patterns of 64 rows, notes as Amiga periods. The data generator's tunes and the tests' modules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace modwriter {

constexpr int kModChannels = 4;
constexpr int kModRows = 64;
constexpr int kModSampleSlots = 31;
constexpr int kModNotes = 36;                // C-1 to B-3
constexpr double kModMiddleRate = 8287.14;   // samples a second played at C-2 (period 428)
constexpr size_t kModMaxSampleBytes = 131070;

// The period of a note: 0 is C-1, 12 is C-2, 35 is B-3.
int ModPeriod(int note);
// The rate at which a sample plays at a note.
double ModNoteRate(int note);

struct ModSample {
  std::string name;
  std::vector<int8_t> data;  // an even number of bytes
  int volume = 64;           // 0 to 64
  size_t loopStart = 0;      // bytes, even; with loopLength 0 the sample plays once
  size_t loopLength = 0;
};

struct ModCell {
  int note = -1;    // -1: no note
  int sample = 0;   // 1 to 31, 0: none
  int effect = 0;
  int param = 0;
};

struct ModPattern {
  ModCell cells[kModRows][kModChannels];
};

struct ModSong {
  std::string title;
  std::vector<ModSample> samples;   // up to 31, numbered from 1
  std::vector<ModPattern> patterns;
  std::vector<int> orders;          // pattern numbers, 1 to 128 of them
};

// The module's bytes; false with `error` set when the song does not fit the format.
bool EncodeMod(const ModSong& song, std::vector<uint8_t>* out, std::string* error);

}  // namespace modwriter
