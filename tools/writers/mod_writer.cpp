// SPDX-License-Identifier: GPL-2.0-or-later
// The ProTracker module writer.
#include "writers/mod_writer.h"

#include <algorithm>

namespace modwriter {
namespace {

// Checks a song against the limits of the module format and writes it as bytes, and turns notes
// into Amiga periods and playing rates. EncodeMod tests samples, orders and cells first and only
// then clears and fills the output, so a refused song leaves the caller's bytes as they were. The
// helpers that write rely on those checks: PutCell indexes the period table and packs fields into
// a few bits without testing them again.
constexpr int kPeriods[kModNotes] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};
// Divided by a period this gives samples a second: 3546894.6 / 428 is about 8287.14 for note 12.
constexpr double kPalHalfClock = 3546894.6;
constexpr int kTitleBytes = 20;
constexpr int kSampleNameBytes = 22;
constexpr int kOrderSlots = 128;
constexpr int kNoRestart = 127;

void PutText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

void PutBigU16(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// The format stores sizes as 16-bit counts of two-byte words, so an odd number of bytes cannot be
// written and 65535 words, 131070 bytes, is the most.
bool CheckSample(const ModSample& s, std::string* error) {
  const bool evenSizes = s.data.size() % 2 == 0 && s.loopStart % 2 == 0 && s.loopLength % 2 == 0;
  if (!evenSizes || s.data.size() > kModMaxSampleBytes || s.loopStart + s.loopLength > s.data.size() ||
      s.volume < 0 || s.volume > 64) {
    *error = "sample \"" + s.name + "\" does not fit the module format";
    return false;
  }
  return true;
}

bool CheckCell(const ModCell& c, size_t sampleCount, std::string* error) {
  if (c.note >= kModNotes || c.note < -1 || c.sample < 0 || static_cast<size_t>(c.sample) > sampleCount ||
      c.effect < 0 || c.effect > 15 || c.param < 0 || c.param > 255) {
    *error = "a pattern cell is out of the module's range";
    return false;
  }
  return true;
}

// A null sample fills an unused slot, as the format has a header for each of the 31. Sizes go out
// in words: 1000 bytes looping from 200 for 800 give 500, 100 and 400.
void PutSampleHeader(std::vector<uint8_t>& out, const ModSample* s) {
  if (!s) {
    PutText(out, "", kSampleNameBytes);
    PutBigU16(out, 0);
    out.push_back(0);   // finetune
    out.push_back(0);   // volume
    PutBigU16(out, 0);
    PutBigU16(out, 1);  // a one-word repeat means no loop
    return;
  }
  PutText(out, s->name, kSampleNameBytes);
  PutBigU16(out, s->data.size() / 2);
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(s->volume));
  PutBigU16(out, s->loopLength ? s->loopStart / 2 : 0);
  PutBigU16(out, s->loopLength ? s->loopLength / 2 : 1);
}

// The sample number is split: its high half sits above the top of the 12-bit period, its low half
// above the effect. Note 0 (period 856, 0x358) with sample 17, effect 12 and param 64 gives 13 58
// 1C 40.
void PutCell(std::vector<uint8_t>& out, const ModCell& c) {
  const int period = c.note >= 0 ? kPeriods[c.note] : 0;
  out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (period >> 8)));
  out.push_back(static_cast<uint8_t>(period & 0xFF));
  out.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | c.effect));
  out.push_back(static_cast<uint8_t>(c.param));
}

}  // namespace

// Notes outside the table take the nearest end, so -1 gives 856 here, while PutCell writes period
// 0 for it.
int ModPeriod(int note) { return kPeriods[std::clamp(note, 0, kModNotes - 1)]; }

double ModNoteRate(int note) { return kPalHalfClock / ModPeriod(note); }

bool EncodeMod(const ModSong& song, std::vector<uint8_t>* out, std::string* error) {
  if (song.samples.size() > kModSampleSlots || song.orders.empty() || song.orders.size() > kOrderSlots ||
      song.patterns.empty()) {
    *error = "song \"" + song.title + "\" does not fit the module format";
    return false;
  }
  for (const ModSample& s : song.samples) {
    if (!CheckSample(s, error)) return false;
  }
  // Readers count the patterns from the highest order, so every pattern must be played somewhere.
  const int highest = *std::max_element(song.orders.begin(), song.orders.end());
  // Tested apart from the highest: orders -1 and 0 with one pattern would pass the count, and the
  // -1 would be written as 255.
  const bool ordersFit = std::all_of(song.orders.begin(), song.orders.end(), [](int o) { return o >= 0; });
  if (!ordersFit || static_cast<size_t>(highest) + 1 != song.patterns.size()) {
    *error = "the orders of \"" + song.title + "\" do not name exactly its patterns";
    return false;
  }
  for (const ModPattern& p : song.patterns) {
    for (const auto& row : p.cells) {
      for (const ModCell& c : row) {
        if (!CheckCell(c, song.samples.size(), error)) return false;
      }
    }
  }
  out->clear();
  PutText(*out, song.title, kTitleBytes);
  for (int i = 0; i < kModSampleSlots; ++i) {
    PutSampleHeader(*out, static_cast<size_t>(i) < song.samples.size() ? &song.samples[i] : nullptr);
  }
  out->push_back(static_cast<uint8_t>(song.orders.size()));
  out->push_back(kNoRestart);
  for (int i = 0; i < kOrderSlots; ++i) {
    out->push_back(static_cast<uint8_t>(static_cast<size_t>(i) < song.orders.size() ? song.orders[i] : 0));
  }
  PutText(*out, "M.K.", 4);
  for (const ModPattern& p : song.patterns) {
    for (const auto& row : p.cells) {
      for (const ModCell& c : row) PutCell(*out, c);
    }
  }
  for (const ModSample& s : song.samples) {
    for (int8_t v : s.data) out->push_back(static_cast<uint8_t>(v));
  }
  return true;
}

}  // namespace modwriter
