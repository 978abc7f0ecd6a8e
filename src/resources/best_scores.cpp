// SPDX-License-Identifier: GPL-2.0-or-later
// The best-scores file: its first line names it and its version, then one line per game,
// "score level rows date name", best first. Nothing in it is trusted.
#include "resources/best_scores.h"

#include <cstdio>
#include <cstring>

#include "common/log.h"
#include "platform/core/core_files.h"
#include "platform/core/core_player.h"

namespace {

// Keeps a small ranked table of results as text. ParseBestScores walks a Cursor through the header
// and the lines into a local table, and the first mismatch rejects the whole text.
// FormatBestScores writes the same grammar, and MakeBestScore shapes an entry's fields to fit it.
// InsertBestScore keeps the descending order that InOrder demands, but changes memory only, so
// WriteBestScores has to follow for the change to last.
constexpr const char kHeader[] = "ombrix best scores 1";
// The header, ten full lines and room for a carriage return each: anything longer is not ours.
constexpr size_t kMaxFileBytes = 1024;
constexpr int32_t kMaxNumber = 999999999;  // nine digits: no overflow while reading
constexpr int kMaxDigits = 9;
constexpr const char* kDefaultName = "player";

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}
bool Digit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the text that never reads past its end.
struct Cursor {
  const char* at;
  const char* end;
  bool AtEnd() const { return at >= end; }
  bool Take(char c) {
    if (AtEnd() || *at != c) return false;
    ++at;
    return true;
  }
  // A line end: "\n" or "\r\n".
  bool TakeLineEnd() {
    Take('\r');
    return Take('\n');
  }
};

bool ReadNumber(Cursor& in, int32_t* value) {
  int digits = 0;
  int32_t number = 0;
  while (!in.AtEnd() && Digit(*in.at)) {
    if (++digits > kMaxDigits) return false;
    number = number * 10 + (*in.at++ - '0');
  }
  *value = number;
  return digits > 0;
}

bool ReadDate(Cursor& in, char* date) {
  // A 9 stands for any digit, so the form is checked and not the calendar: 2024-99-99 passes.
  static constexpr char kShape[] = "9999-99-99";
  for (int i = 0; i < kDateLength; ++i) {
    if (in.AtEnd()) return false;
    const char c = *in.at;
    if (kShape[i] == '9' ? !Digit(c) : c != kShape[i]) return false;
    date[i] = c;
    ++in.at;
  }
  date[kDateLength] = '\0';
  return true;
}

bool ReadName(Cursor& in, char* name) {
  int length = 0;
  while (!in.AtEnd() && NameChar(*in.at)) {
    if (length == kPlayerNameMax) return false;
    name[length++] = *in.at++;
  }
  name[length] = '\0';
  return length > 0;
}

// Fields are split by exactly one space, and the last line needs its line end too. A failure can
// leave the entry half filled.
bool ReadEntry(Cursor& in, BestScore* entry) {
  return ReadNumber(in, &entry->score) && in.Take(' ') && ReadNumber(in, &entry->level) && in.Take(' ') &&
         ReadNumber(in, &entry->rows) && in.Take(' ') && ReadDate(in, entry->date) && in.Take(' ') &&
         ReadName(in, entry->name) && in.TakeLineEnd();
}

bool ReadHeader(Cursor& in) {
  for (const char* c = kHeader; *c != '\0'; ++c) {
    if (!in.Take(*c)) return false;
  }
  return in.TakeLineEnd();
}

// Best first, no empty score: the order the game writes, and so the only one it accepts.
bool InOrder(const BestScoreTable& table) {
  for (int i = 0; i < table.count; ++i) {
    if (table.entries[i].score <= 0) return false;
    if (i > 0 && table.entries[i].score > table.entries[i - 1].score) return false;
  }
  return true;
}

}  // namespace

int ParseBestScores(const char* text, size_t size, BestScoreTable* table) {
  *table = BestScoreTable{};
  if (text == nullptr || size > kMaxFileBytes) return 0;
  Cursor in{text, text + size};
  BestScoreTable read;
  bool whole = ReadHeader(in);
  while (whole && !in.AtEnd()) {
    // The count is tested first, so an eleventh line fails before it can index past the array. A
    // header alone makes a valid empty table.
    whole = read.count < kBestScoreCount && ReadEntry(in, &read.entries[read.count]);
    if (whole) ++read.count;
  }
  if (!whole || !InOrder(read)) return 0;
  *table = read;
  return 1;
}

std::string FormatBestScores(const BestScoreTable& table) {
  std::string text = std::string(kHeader) + "\n";
  for (int i = 0; i < table.count && i < kBestScoreCount; ++i) {
    const BestScore& e = table.entries[i];
    // Three numbers of up to 11 characters, the date, the name, four spaces and the line feed come
    // to at most 80.
    char line[128];
    std::snprintf(line, sizeof line, "%d %d %d %s %s\n", e.score, e.level, e.rows, e.date, e.name);
    text += line;
  }
  return text;
}

int ReadBestScores(const char* gameName, BestScoreTable* table) {
  *table = BestScoreTable{};
  std::FILE* file = HostOpen(gameName, "rb");
  if (file == nullptr) return 1;  // no games kept yet
  // The spare byte makes an oversized file show: it reads as 1025 bytes, which ParseBestScores
  // refuses, where 1024 could pass for a whole file.
  char text[kMaxFileBytes + 1];
  const size_t size = std::fread(text, 1, sizeof text, file);
  std::fclose(file);
  if (ParseBestScores(text, size, table)) return 1;
  LogPrintf("Best scores file damaged or foreign - set aside as %s.bad", gameName);
  HostSetAside(gameName);
  return 0;
}

int WriteBestScores(const char* gameName, const BestScoreTable& table) {
  const std::string text = FormatBestScores(table);
  if (HostReplaceFile(gameName, text.data(), text.size())) return 1;
  LogPrintf("Error writing best scores file %s", gameName);
  return 0;
}

int InsertBestScore(BestScoreTable* table, const BestScore& entry) {
  if (entry.score <= 0) return -1;
  int place = 0;
  while (place < table->count && table->entries[place].score >= entry.score) ++place;
  if (place >= kBestScoreCount) return -1;
  // With 7 entries this is 7, the free slot; with 10 it is 9, so the lowest entry is overwritten.
  // Shifting from the end copies each entry before its slot is reused.
  const int last = table->count < kBestScoreCount ? table->count : kBestScoreCount - 1;
  for (int i = last; i > place; --i) table->entries[i] = table->entries[i - 1];
  table->entries[place] = entry;
  if (table->count < kBestScoreCount) ++table->count;
  return place;
}

BestScore MakeBestScore(int32_t score, int32_t level, int32_t rows, const std::string& date, const std::string& name) {
  BestScore entry;
  // Clamps to what ReadNumber accepts: a minus sign or a tenth digit in one entry would make the
  // whole file unreadable later.
  const auto inRange = [](int32_t v) { return v < 0 ? 0 : v > kMaxNumber ? kMaxNumber : v; };
  entry.score = inRange(score);
  entry.level = inRange(level);
  entry.rows = inRange(rows);
  Cursor dateText{date.data(), date.data() + date.size()};
  // Text after the first ten characters is ignored. The fallback also replaces whatever a failed
  // ReadDate left half written.
  if (!ReadDate(dateText, entry.date)) std::snprintf(entry.date, sizeof entry.date, "1970-01-01");
  int length = 0;
  for (char c : name) {
    if (length == kPlayerNameMax) break;
    // Works byte by byte: "Ann Lee" becomes "Ann_Lee", and a two-byte UTF-8 letter becomes two
    // underscores.
    entry.name[length++] = NameChar(c) ? c : '_';
  }
  entry.name[length] = '\0';
  if (length == 0) std::snprintf(entry.name, sizeof entry.name, "%s", kDefaultName);
  return entry;
}
