// SPDX-License-Identifier: GPL-2.0-or-later
// The two tunes: a calm menu tune in A minor and a driving game tune in E minor, each for drums,
// bass, chord pad and lead, looping from the last order straight back to the first.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "media/instruments.h"
#include "media/music.h"
#include "media/score.h"
#include "writers/file_bytes.h"

namespace media {
namespace {

constexpr int kSetSpeed = 0xF;
constexpr int kSetPanning = 0x8;
// Where each channel sits, from 0 (left) to 255 (right): nearer the middle than the format's own
// hard left and right, so the bass and drums are not in one ear.
constexpr int kPanning[kModChannels] = {0x70, 0x88, 0xB0, 0x50};
constexpr int kJumpToOrder = 0xB;
constexpr int kRowsPerTick = 6;

struct TuneScore {
  const char* title;
  int tempo;  // beats a minute, four rows a beat
  std::vector<PatternScore> patterns;
  std::vector<int> orders;
};

std::string PitchName(int midi) {
  static const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return kNames[midi % 12] + std::to_string(midi / 12 - 1);
}

std::string Repeat(const std::string& bar, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bar + " ";
  return out;
}

// One bar of `figure` for each chord: "x" stands for the chord itself (a pad line), a number for
// that many semitones above the chord's root in the octave from C2, "-" for silence.
std::string Figure(const std::vector<std::string>& chords, const std::string& figure) {
  std::string out;
  for (const std::string& chord : chords) {
    const bool accidental = chord.size() > 1 && (chord[1] == '#' || chord[1] == 'b');
    const int root = ParsePitch(chord.substr(0, accidental ? 2 : 1) + "2");
    std::istringstream tokens(figure);
    std::string token;
    while (tokens >> token) {
      const size_t colon = token.find(':');
      const std::string symbol = token.substr(0, colon);
      const std::string rows = colon == std::string::npos ? "" : token.substr(colon);
      if (symbol == "x") out += chord + rows + " ";
      else if (symbol == "-") out += token + " ";
      else out += PitchName(root + std::atoi(symbol.c_str())) + rows + " ";
    }
  }
  return out;
}

// Puts an effect on `channel` in the first row from `row` on where it has none.
bool PlaceOnChannel(ModPattern& pattern, int channel, int row, int effect, int param, std::string* error) {
  for (; row < kModRows; ++row) {
    ModCell& cell = pattern.cells[row][channel];
    if (cell.effect == 0 && cell.param == 0) {
      cell.effect = effect;
      cell.param = param;
      return true;
    }
  }
  *error = "no free row for the panning of channel " + std::to_string(channel);
  return false;
}

// Puts a control effect on the first channel of the row that has none.
bool PlaceControl(ModPattern& pattern, int row, int effect, int param, std::string* error) {
  for (ModCell& cell : pattern.cells[row]) {
    if (cell.effect == 0 && cell.param == 0) {
      cell.effect = effect;
      cell.param = param;
      return true;
    }
  }
  *error = "no free channel for a control effect at row " + std::to_string(row);
  return false;
}

bool ComposeTune(const TuneScore& score, std::vector<uint8_t>* out, std::string* error) {
  ModSong song;
  song.title = score.title;
  song.samples = MakeInstruments();
  song.orders = score.orders;
  song.patterns.resize(score.patterns.size());
  for (size_t i = 0; i < score.patterns.size(); ++i) {
    if (!BuildPattern(score.patterns[i], &song.patterns[i], error)) {
      *error = std::string(score.title) + ", pattern " + std::to_string(i) + ": " + *error;
      return false;
    }
  }
  // The loop: the last order jumps back to the first, so it must be the only use of its pattern.
  const int last = score.orders.back();
  if (std::count(score.orders.begin(), score.orders.end(), last) != 1) {
    *error = std::string(score.title) + ": the last order's pattern is played elsewhere too";
    return false;
  }
  ModPattern& first = song.patterns[score.orders.front()];
  if (!PlaceControl(first, 0, kSetSpeed, kRowsPerTick, error) || !PlaceControl(first, 0, kSetSpeed, score.tempo, error)) {
    return false;
  }
  for (int channel = 0; channel < kModChannels; ++channel) {
    if (!PlaceOnChannel(first, channel, 0, kSetPanning, kPanning[channel], error)) return false;
  }
  return
         PlaceControl(song.patterns[last], kModRows - 1, kJumpToOrder, 0, error) && EncodeMod(song, out, error);
}

TuneScore MenuTune() {
  const std::string beat = "k:4 h:2 h:2 s:4 h:2 h:2";
  const std::string fill = "k:4 h:2 h:2 s:2 s:2 s:1 s:1 s:2";
  const std::string intro = "k:8 h:4 h:4";
  const std::string walk = "0:6 0:2 7:4 12:4";
  const std::string hold = "x:16";
  const std::vector<std::string> verse = {"Am", "F", "C", "G"};
  const std::vector<std::string> rise = {"F", "G", "Em", "Am"};
  const std::vector<std::string> turn = {"Dm", "Em", "F", "G"};
  const std::vector<std::string> home = {"Am", "F", "C", "E"};
  return {
      "ombrix - menu",
      100,
      {
          {Repeat(intro, 3) + beat, Figure(verse, "0:8 7:8"), Figure(verse, hold),
           "E5:8 A4:4 C5:4 | C5:6 A4:2 F4:8 | G4:4 C5:4 E5:8 | D5:12 -:4"},
          {Repeat(beat, 3) + fill, Figure(verse, walk), Figure(verse, hold),
           "A5:4 G5:2 E5:2 C5:4 E5:4 | F5:6 E5:2 C5:8 | E5:4 G5:4 C6:4 B5:2 G5:2 | A5:4 G5:4 D5:8"},
          {Repeat(beat, 4), Figure(rise, walk), Figure(rise, hold),
           "C5:2 A4:2 C5:2 F5:10 | D5:2 B4:2 D5:2 G5:10 | B4:4 E5:4 G5:4 B5:4 | A5:12 -:4"},
          {Repeat(beat, 3) + fill, Figure(turn, walk), Figure(turn, hold),
           "F5:4 E5:2 D5:2 A4:8 | G5:4 E5:2 D5:2 B4:8 | C5:4 F5:4 A5:4 G5:2 F5:2 | G5:6 D5:2 B4:8"},
          {Repeat(beat, 3) + fill, Figure(home, walk), Figure(home, hold),
           "C6:4 B5:2 A5:2 E5:8 | F5:4 A5:4 C6:8 | G5:4 E5:4 C5:4 E5:4 | G#5:8 B5:4 E5:4"},
      },
      {0, 1, 2, 3, 1, 4},
  };
}

TuneScore GameTune() {
  const std::string beat = "k:2 h:2 s:2 h:2 k:2 k:2 s:2 h:2";
  const std::string fill = "k:2 s:1 s:1 s:2 k:2 s:1 s:1 s:1 s:1 s:2 s:2";
  const std::string pump = "0:2 0:2 12:2 0:2 7:2 0:2 12:2 7:2";
  const std::string stabs = "x:3 -:3 x:3 -:3 x:2 -:2";
  const std::vector<std::string> verse = {"Em", "C", "G", "D"};
  const std::vector<std::string> climb = {"C", "D", "Bm", "Em"};
  const std::vector<std::string> turn = {"Am", "C", "D", "B"};
  const std::vector<std::string> calm = {"Em", "Em", "C", "D"};
  const std::string turnLead = "A5:4 C5:2 E5:2 A5:4 G5:4 | E5:4 G5:2 E5:2 C5:8 | D5:2 F#5:2 A5:4 F#5:4 D5:4 | "
                               "D#5:4 F#5:4 B5:8";
  return {
      "ombrix - game",
      140,
      {
          {Repeat(beat, 3) + fill, Figure(verse, pump), Figure(verse, stabs),
           "E5:2 -:2 E5:2 G5:2 -:2 E5:2 D5:2 B4:2 | C5:2 -:2 C5:2 E5:2 -:2 G5:2 E5:2 C5:2 | "
           "D5:2 -:2 D5:2 G5:2 -:2 B5:2 A5:2 G5:2 | F#5:4 E5:4 D5:4 A4:4"},
          {Repeat(beat, 4), Figure(verse, pump), Figure(verse, stabs),
           "B5:6 A5:2 G5:4 E5:4 | G5:6 A5:2 E5:8 | D5:4 G5:4 B5:4 D6:4 | F#5:12 -:4"},
          {Repeat(beat, 3) + fill, Figure(climb, pump), Figure(climb, stabs),
           "G5:2 E5:2 C5:4 E5:4 G5:4 | F#5:2 D5:2 A4:4 D5:4 F#5:4 | B5:6 A5:2 F#5:4 D5:4 | E5:8 G5:4 B5:4"},
          {Repeat(beat, 4), Figure(turn, pump), Figure(turn, stabs), turnLead},
          {Repeat("k:8 s:8", 3) + "k:4 k:4 s:2 s:2 s:2 s:2", Figure(calm, "0:16"), Figure(calm, "x:16"),
           "B4:8 E5:8 | G5:8 F#5:4 E5:4 | E5:8 G5:8 | F#5:8 A5:8"},
          {Repeat(beat, 3) + fill, Figure(turn, pump), Figure(turn, stabs), turnLead},
      },
      {0, 1, 2, 3, 4, 1, 5},
  };
}

}  // namespace

bool ComposeMenuTune(std::vector<uint8_t>* out, std::string* error) { return ComposeTune(MenuTune(), out, error); }

bool ComposeGameTune(std::vector<uint8_t>* out, std::string* error) { return ComposeTune(GameTune(), out, error); }

bool WriteMusic(const std::string& dir, std::string* error) {
  struct Tune {
    const char* fileName;
    bool (*compose)(std::vector<uint8_t>*, std::string*);
  };
  const Tune tunes[] = {{"data014.pxd", ComposeMenuTune}, {"data015.pxd", ComposeGameTune}};
  for (const Tune& tune : tunes) {
    std::vector<uint8_t> bytes;
    if (!tune.compose(&bytes, error)) return false;
    const std::string path = dir + "/" + tune.fileName;
    if (!WriteFileBytes(path, bytes)) {
      *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace media
