// SPDX-License-Identifier: GPL-2.0-or-later
// Small sound files that the unit tests and the fuzz targets' seeds share, made by the writers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writers/mod_writer.h"

namespace soundfiles {

// A ProTracker "M.K." module: one looping square-wave sample, notes on rows 0 and 2 of channel 0
// and a pattern break on row 3, so the song lasts 4 rows (0.48 s at speed 6, 125 BPM).
inline std::vector<uint8_t> ModBytes() {
  constexpr int kSampleBytes = 64;
  constexpr int kC2 = 12, kC3 = 24, kPatternBreak = 0xD;
  modwriter::ModSample square;
  for (int i = 0; i < kSampleBytes; ++i) square.data.push_back(i < kSampleBytes / 2 ? 0x60 : -0x60);
  square.loopLength = kSampleBytes;
  modwriter::ModSong song;
  song.title = "ombrix test";
  song.samples = {square};
  song.patterns.resize(1);
  auto& cells = song.patterns[0].cells;
  cells[0][0] = {kC2, 1, 0, 0};
  cells[2][0] = {kC3, 1, 0, 0};
  cells[3][0] = {-1, 0, kPatternBreak, 0};
  song.orders = {0};
  std::vector<uint8_t> bytes;
  std::string error;
  modwriter::EncodeMod(song, &bytes, &error);
  return bytes;
}

}  // namespace soundfiles
