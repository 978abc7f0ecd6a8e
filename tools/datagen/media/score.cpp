// SPDX-License-Identifier: GPL-2.0-or-later
// The pattern text reader.
#include "media/score.h"

#include <cstdlib>
#include <sstream>

#include "media/instruments.h"

namespace media {
namespace {

constexpr int kVibrato = 4;
constexpr int kVibratoParam = 0x34;   // speed 3, depth 4: a gentle waver
constexpr int kVibratoAfterRows = 3;  // held notes start to waver after this many rows
constexpr int kVibratoMinRows = 6;
constexpr int kSetVolume = 0xC;

int PitchClass(char letter) {
  static const int kClasses[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return letter >= 'A' && letter <= 'G' ? kClasses[letter - 'A'] : -1;
}

// Reads a letter and an optional sharp or flat; returns the pitch class and where the rest starts.
int ParseRoot(const std::string& name, size_t* next) {
  if (name.empty()) return -1;
  int pc = PitchClass(name[0]);
  if (pc < 0) return -1;
  size_t pos = 1;
  if (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) {
    pc += name[pos] == '#' ? 1 : -1;
    ++pos;
  }
  *next = pos;
  return (pc + 12) % 12;
}

struct Hit {
  int note = -1;
  int sample = 0;
  bool silence = false;
};

// What one symbol plays on a channel; false when the symbol means nothing there.
bool ParseSymbol(Channel channel, const std::string& symbol, Hit* hit) {
  if (symbol == "-") {
    hit->silence = true;
    return true;
  }
  if (channel == kDrumChannel) {
    if (symbol == "k") *hit = {kKickNote, kKick};
    else if (symbol == "s") *hit = {kSnareNote, kSnare};
    else if (symbol == "h") *hit = {kHatNote, kHat};
    else return false;
    return true;
  }
  if (channel == kPadChannel) {
    size_t next = 0;
    const int pc = ParseRoot(symbol, &next);
    const bool minor = next < symbol.size() && symbol.substr(next) == "m";
    if (pc < 0 || (next < symbol.size() && !minor)) return false;
    *hit = {pc + 12, minor ? kPadMinor : kPadMajor};  // roots from C3 to B3
    return true;
  }
  const int pitch = ParsePitch(symbol);
  const int middle = channel == kBassChannel ? kBassPitchAtMiddle : kLeadPitchAtMiddle;
  const int note = pitch - middle + 12;
  if (pitch < 0 || note < 0 || note >= kModNotes) return false;
  *hit = {note, channel == kBassChannel ? kBass : kLead};
  return true;
}

bool FillChannel(Channel channel, const std::string& line, ModPattern* out, std::string* error) {
  static const char* kNames[] = {"drum", "bass", "pad", "lead"};
  std::istringstream tokens(line);
  std::string token;
  int row = 0;
  while (tokens >> token) {
    if (token == "|") continue;  // a bar line, for the reader's eye
    const size_t colon = token.find(':');
    const std::string symbol = token.substr(0, colon);
    const int rows = colon == std::string::npos ? 1 : std::atoi(token.c_str() + colon + 1);
    Hit hit;
    if (rows <= 0 || row + rows > kModRows || !ParseSymbol(channel, symbol, &hit)) {
      *error = std::string("the ") + kNames[channel] + " line cannot take \"" + token + "\" at row " +
               std::to_string(row);
      return false;
    }
    ModCell& cell = out->cells[row][channel];
    if (hit.silence && channel == kDrumChannel) {
      // a drum plays once anyway: silence is simply no hit
    } else if (hit.silence) {
      cell.effect = kSetVolume;
      cell.param = 0;
    } else {
      cell.note = hit.note;
      cell.sample = hit.sample;
    }
    if (channel == kLeadChannel && !hit.silence && rows >= kVibratoMinRows) {
      for (int held = kVibratoAfterRows; held < rows; ++held) {
        out->cells[row + held][channel].effect = kVibrato;
        out->cells[row + held][channel].param = kVibratoParam;
      }
    }
    row += rows;
  }
  if (row != kModRows) {
    *error = std::string("the ") + kNames[channel] + " line holds " + std::to_string(row) + " rows, not 64";
    return false;
  }
  return true;
}

}  // namespace

int ParsePitch(const std::string& name) {
  size_t next = 0;
  if (ParseRoot(name, &next) < 0 || next + 1 != name.size() || name[next] < '0' || name[next] > '9') return -1;
  // The octave belongs to the letter, so B#3 is C4 and Cb4 is B3.
  const int accidental = next == 2 ? (name[1] == '#' ? 1 : -1) : 0;
  return 12 * (name[next] - '0' + 1) + PitchClass(name[0]) + accidental;
}

bool BuildPattern(const PatternScore& score, ModPattern* out, std::string* error) {
  *out = ModPattern{};
  return FillChannel(kDrumChannel, score.drums, out, error) && FillChannel(kBassChannel, score.bass, out, error) &&
         FillChannel(kPadChannel, score.pads, out, error) && FillChannel(kLeadChannel, score.lead, out, error);
}

}  // namespace media
