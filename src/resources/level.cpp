// SPDX-License-Identifier: GPL-2.0-or-later
// Level description files: the keywords, their values and log lines, read into the layout record.
#include "resources/level.h"

#include <cstring>

#include "common/log.h"
#include "resources/token_reader.h"

namespace {

using L = LevelLayout;

// Fills a layout record by table lookup: a keyword token is matched against kKeywords, and the
// entry found says what kind of values follow, which members take them and how they are logged.
// The KeywordReader supplies the tokens and decides where the description ends. Fields are
// overwritten one keyword at a time, so a repeated keyword simply wins over the earlier one.
enum class ValueKind { kPosition, kNumber, kFileName };

// The kind decides which member pointers may be applied: kPosition needs first and second, kNumber
// only first, kFileName only fileName; the others are null in the table. logLine must fit the kind
// too, with two %d, one %d or one %s.
struct Keyword {
  const char* name;
  ValueKind kind;
  int32_t L::* first;   // position x, or the one number
  int32_t L::* second;  // position y
  char* L::* fileName;
  const char* logLine;
};

constexpr Keyword kKeywords[] = {
    {"Field", ValueKind::kPosition, &L::playfieldX, &L::playfieldY, nullptr, "Field (X,Y) : %d,%d"},
    {"ActionCam", ValueKind::kPosition, &L::actionCamX, &L::actionCamY, nullptr, "ActionCam (X,Y): %d,%d"},
    {"Score", ValueKind::kPosition, &L::scoreX, &L::scoreY, nullptr, "Score (X,Y): %d,%d"},
    {"Level", ValueKind::kPosition, &L::levelX, &L::levelY, nullptr, "Level (X,Y) : %d,%d"},
    {"Rows", ValueKind::kPosition, &L::rowsX, &L::rowsY, nullptr, "Rows (X,Y) : %d,%d"},
    {"NextPiece", ValueKind::kPosition, &L::nextPieceX, &L::nextPieceY, nullptr, "NextPiece (X,Y) : %d,%d"},
    {"Theme", ValueKind::kNumber, &L::theme, nullptr, nullptr, "Theme : %d"},
    {"FontNr", ValueKind::kNumber, &L::fontNr, nullptr, nullptr, "Using font %d"},
    {"Frame", ValueKind::kFileName, nullptr, nullptr, &L::frameFile, "Using frame %s"},
    {"Background", ValueKind::kFileName, nullptr, nullptr, &L::backgroundFile, "Using background %s"},
    {"NextPieceFile", ValueKind::kFileName, nullptr, nullptr, &L::nextPieceFile, "Using NextPiece File %s"},
    {"StaticFile", ValueKind::kFileName, nullptr, nullptr, &L::staticFile, "Using Static File %s"},
    {"GameOverFile", ValueKind::kFileName, nullptr, nullptr, &L::gameOverFile, "Using Gameover file %s"},
};

const Keyword* FindKeyword(const char* token) {
  for (const Keyword& keyword : kKeywords) {
    if (std::strcmp(token, keyword.name) == 0) return &keyword;
  }
  return nullptr;
}

// One keyword's values into the layout; a file that ends among them keeps the ones before.
void ReadValues(KeywordReader& keys, const Keyword& keyword, LevelLayout& layout) {
  switch (keyword.kind) {
    case ValueKind::kPosition:
      // x is stored before y is asked for: if the file ends after the token 10 of a Field,
      // playfieldX is 10, playfieldY keeps its old value and nothing is logged.
      if (!keys.NextNumber(&(layout.*keyword.first)) || !keys.NextNumber(&(layout.*keyword.second))) return;
      LogPrintf(keyword.logLine, layout.*keyword.first, layout.*keyword.second);
      return;
    case ValueKind::kNumber:
      if (!keys.NextNumber(&(layout.*keyword.first))) return;
      LogPrintf(keyword.logLine, layout.*keyword.first);
      return;
    case ValueKind::kFileName: {
      char* name = keys.NextValue();
      if (name == nullptr) return;
      // Freed only now that a new name has arrived, so a file ending before the value leaves the
      // old name usable. The layout then owns the new one.
      delete[] (layout.*keyword.fileName);
      layout.*keyword.fileName = name;
      LogPrintf(keyword.logLine, name);
      return;
    }
  }
}

}  // namespace

void ReadLevelDescription(KeywordReader& keys, LevelLayout* layout) {
  for (char* token = keys.NextKeyword(); token != nullptr; token = keys.NextKeyword()) {
    const Keyword* keyword = FindKeyword(token);
    // The entry found lies in the static table, not in the token, so the token can go before the
    // values are read.
    delete[] token;
    if (keyword != nullptr) ReadValues(keys, *keyword, *layout);  // anything else is skipped by itself
  }
}
