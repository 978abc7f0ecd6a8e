// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the ten best games and its file "data\scores.txt": a small versioned text, read
// without trusting a byte of it and replaced whole, never edited in place.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* kBestScoresFile = "data\\scores.txt";
constexpr int kBestScoreCount = 10;
constexpr int kPlayerNameMax = 32;
constexpr int kDateLength = 10;  // "YYYY-MM-DD"

struct BestScore {
  int32_t score = 0;
  int32_t level = 0;
  int32_t rows = 0;
  char date[kDateLength + 1] = "";
  char name[kPlayerNameMax + 1] = "";
};

// Best first; entries past `count` are unused.
struct BestScoreTable {
  int count = 0;
  BestScore entries[kBestScoreCount];
};

// Reads the table from `text`: 1 when it is a whole table of this version (its last line end may be
// missing), 0 (and an empty table) for anything else: another version, a foreign or cut-off file, a
// line out of order or out of range, a date no calendar has.
int ParseBestScores(const char* text, size_t size, BestScoreTable* table);
// The file's text for the table.
std::string FormatBestScores(const BestScoreTable& table);

// What a read of the kept table found.
enum class ScoresFound {
  kTable,       // a whole table (empty when the file is missing: no games kept yet)
  kDamaged,     // a file that is no whole table of this version
  kUnreadable,  // something is there that cannot be read: a folder, a FIFO, a link, a refused open
};

// Reads the game file (placed as HostPath places it) and changes nothing: `--scores` reads this way.
// Anything but kTable gives an empty table, and `problem` says what and where, with the reason.
ScoresFound ReadBestScores(const char* gameName, BestScoreTable* table, std::string* problem);

// Enters a finished game: under the file's lock, reads the table as it is now (so a game that ended
// meanwhile in another window or another copy of the game keeps its entry), sets a damaged one aside
// under a name of its own, enters `entry` and writes the table back when the entry made it. `table`
// and `place` (-1: not among the ten) are what the file now holds. 1 when the table is kept; 0, with
// one log line naming the file and the reason, when it is not: a file that cannot be read, or that
// cannot be set aside, is never replaced.
int KeepBestScore(const char* gameName, const BestScore& entry, BestScoreTable* table, int* place);

// Replaces the game file with the table in one step, making the player's folder first; 0, with one
// log line, when it could not.
int WriteBestScores(const char* gameName, const BestScoreTable& table);

// The place `entry` takes in the table, 0 for the best, moving the ones below it down and dropping
// the eleventh; -1 when it is not among the ten best. A score of 0 never enters, and a score equal
// to one already there goes below it: the one who got there first keeps the place.
int InsertBestScore(BestScoreTable* table, const BestScore& entry);

// The entry for a game just played: the name cut to the characters a login name may hold
// (letters, digits, '.', '_', '-'; anything else becomes '_'), an empty name becomes "player".
BestScore MakeBestScore(int32_t score, int32_t level, int32_t rows, const std::string& date, const std::string& name);
