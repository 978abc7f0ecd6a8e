// SPDX-License-Identifier: GPL-2.0-or-later
// The best-scores file: its first line names it and its version, then one line per game,
// "score level rows date name", best first. Nothing in it is trusted.
#include "resources/best_scores.h"

#include <cstdio>
#include <cstring>

#include "common/log.h"
#include "platform/core/core_files.h"
#include "platform/core/core_kept_files.h"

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

int DigitsAt(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// A day of the calendar: year 1 to 9999, month 1 to 12, a day the month has (29 February in leap years).
bool CalendarDay(const char* date) {
  static constexpr int kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int year = DigitsAt(date, 4), month = DigitsAt(date + 5, 2), day = DigitsAt(date + 8, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDaysIn[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

bool ReadDate(Cursor& in, char* date) {
  static constexpr char kShape[] = "9999-99-99";
  for (int i = 0; i < kDateLength; ++i) {
    if (in.AtEnd()) return false;
    const char c = *in.at;
    if (kShape[i] == '9' ? !Digit(c) : c != kShape[i]) return false;
    date[i] = c;
    ++in.at;
  }
  date[kDateLength] = '\0';
  return CalendarDay(date);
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

// A line end, or the end of the text: an editor may leave the last line without one.
bool LineEndOrEnd(Cursor& in) {
  if (in.TakeLineEnd()) return true;
  in.Take('\r');
  return in.AtEnd();
}

bool ReadEntry(Cursor& in, BestScore* entry) {
  return ReadNumber(in, &entry->score) && in.Take(' ') && ReadNumber(in, &entry->level) && in.Take(' ') &&
         ReadNumber(in, &entry->rows) && in.Take(' ') && ReadDate(in, entry->date) && in.Take(' ') &&
         ReadName(in, entry->name) && LineEndOrEnd(in);
}

bool ReadHeader(Cursor& in) {
  for (const char* c = kHeader; *c != '\0'; ++c) {
    if (!in.Take(*c)) return false;
  }
  return LineEndOrEnd(in);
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

namespace {

// What is at the table's place, read whole; `path` is that place, `reason` the system's reason.
ScoresFound ReadTable(const std::string& path, BestScoreTable* table, std::string* reason) {
  *table = BestScoreTable{};
  std::string text;
  switch (ReadKeptFile(path, kMaxFileBytes, &text, reason)) {
    case KeptRead::kMissing: return ScoresFound::kTable;  // no games kept yet
    case KeptRead::kUnreadable: return ScoresFound::kUnreadable;
    case KeptRead::kRead: break;
  }
  return ParseBestScores(text.data(), text.size(), table) ? ScoresFound::kTable : ScoresFound::kDamaged;
}

// Writes the table to `path` (its folder made); 0 with one log line when it could not.
int WriteTable(const std::string& path, const BestScoreTable& table) {
  const std::string text = FormatBestScores(table);
  std::string reason;
  if (WriteKeptFile(path, text.data(), text.size(), &reason)) return 1;
  LogPrintf("Error writing best scores file %s (%s)", path.c_str(), reason.c_str());
  return 0;
}

// The table as the file holds it now, a damaged one set aside (an empty table then); 0, logged,
// when the file must be left alone.
int ReadForUpdate(const std::string& path, BestScoreTable* table) {
  std::string reason;
  switch (ReadTable(path, table, &reason)) {
    case ScoresFound::kTable: return 1;
    case ScoresFound::kUnreadable:
      LogPrintf("Best scores file %s cannot be read (%s) - left alone, this game is not kept", path.c_str(),
                reason.c_str());
      return 0;
    case ScoresFound::kDamaged: break;
  }
  std::string aside;
  if (SetAsideKeptFile(path, &aside, &reason)) {
    LogPrintf("Best scores file damaged or foreign - set aside as %s", aside.c_str());
    return 1;
  }
  LogPrintf("Best scores file %s damaged or foreign and cannot be set aside (%s) - left alone, this game is not kept",
            path.c_str(), reason.c_str());
  return 0;
}

}  // namespace

ScoresFound ReadBestScores(const char* gameName, BestScoreTable* table, std::string* problem) {
  const std::string path = HostPath(gameName);
  std::string reason;
  const ScoresFound found = path.empty() ? ScoresFound::kTable : ReadTable(path, table, &reason);
  if (path.empty()) *table = BestScoreTable{};
  if (found == ScoresFound::kDamaged) *problem = "the best scores file " + path + " is damaged or foreign";
  if (found == ScoresFound::kUnreadable) *problem = "cannot read the best scores file " + path + ": " + reason;
  return found;
}

int KeepBestScore(const char* gameName, const BestScore& entry, BestScoreTable* table, int* place) {
  *table = BestScoreTable{};
  *place = -1;
  const std::string path = HostWritePath(gameName);
  if (path.empty()) {
    LogPrintf("Best scores file %s has no place on this machine (no home folder) - this game is not kept", gameName);
    return 0;
  }
  KeptFileLock lock;
  std::string reason;
  if (!LockKeptFile(path, &lock, &reason)) {
    LogPrintf("Best scores file %s cannot be locked (%s) - this game is not kept", path.c_str(), reason.c_str());
    return 0;
  }
  int kept = ReadForUpdate(path, table);
  if (kept) {
    *place = InsertBestScore(table, entry);
    if (*place >= 0) kept = WriteTable(path, *table);
  }
  UnlockKeptFile(&lock);
  return kept;
}

int WriteBestScores(const char* gameName, const BestScoreTable& table) {
  const std::string path = HostWritePath(gameName);
  if (path.empty()) return 0;
  return WriteTable(path, table);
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
