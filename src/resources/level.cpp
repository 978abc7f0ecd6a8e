// Level description files: the reader that fills the screen layout, and the level's screen.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/globals.h"
#include "common/log.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"
#include "resources/token_reader.h"

namespace {

constexpr const char* kCommentMark = "//";
constexpr const char* kEndMark = "end";
constexpr const char* kMissingGameFileText =
    "Could not find game file. Game installation is corrupted.\nPlease reinstall game.";

enum class ValueKind { kPosition, kNumber, kFileName };

struct Keyword {
  const char* name;
  ValueKind kind;
  int32_t CDraw::* first;   // position x, or the one number
  int32_t CDraw::* second;  // position y
  char* CDraw::* fileName;
  const char* logLine;
};

constexpr Keyword kKeywords[] = {
    {"Field", ValueKind::kPosition, &CDraw::playfieldX, &CDraw::playfieldY, nullptr, "Field (X,Y) : %d,%d"},
    {"ActionCam", ValueKind::kPosition, &CDraw::actionCamX, &CDraw::actionCamY, nullptr, "ActionCam (X,Y): %d,%d"},
    {"Score", ValueKind::kPosition, &CDraw::scoreX, &CDraw::scoreY, nullptr, "Score (X,Y): %d,%d"},
    {"Level", ValueKind::kPosition, &CDraw::levelX, &CDraw::levelY, nullptr, "Level (X,Y) : %d,%d"},
    {"Rows", ValueKind::kPosition, &CDraw::rowsX, &CDraw::rowsY, nullptr, "Rows (X,Y) : %d,%d"},
    {"NextPiece", ValueKind::kPosition, &CDraw::nextPieceX, &CDraw::nextPieceY, nullptr, "NextPiece (X,Y) : %d,%d"},
    {"Theme", ValueKind::kNumber, &CDraw::theme, nullptr, nullptr, "Theme : %d"},
    {"FontNr", ValueKind::kNumber, &CDraw::fontNr, nullptr, nullptr, "Using font %d"},
    {"Frame", ValueKind::kFileName, nullptr, nullptr, &CDraw::frameFile, "Using frame %s"},
    {"Background", ValueKind::kFileName, nullptr, nullptr, &CDraw::backgroundFile, "Using background %s"},
    {"NextPieceFile", ValueKind::kFileName, nullptr, nullptr, &CDraw::nextPieceFile, "Using NextPiece File %s"},
    {"StaticFile", ValueKind::kFileName, nullptr, nullptr, &CDraw::staticFile, "Using Static File %s"},
    {"GameOverFile", ValueKind::kFileName, nullptr, nullptr, &CDraw::gameOverFile, "Using Gameover file %s"},
};

const Keyword* FindKeyword(const char* token) {
  for (const Keyword& keyword : kKeywords) {
    if (std::strcmp(token, keyword.name) == 0) return &keyword;
  }
  return nullptr;
}

bool IsToken(const char* token, const char* text) { return std::strcmp(token, text) == 0; }

// Reads one description up to "end"; the end of the file stops it at once, wherever it comes.
class DescriptionReader {
 public:
  DescriptionReader(CDraw& draw, TokenReader& reader) : draw_(draw), reader_(reader) {}

  void Run() {
    for (char* token = reader_.NextToken(); token != nullptr; token = reader_.NextToken()) {
      const bool ended = IsToken(token, kEndMark);
      const bool goOn = ended ? false : Handle(token);
      delete[] token;
      if (!goOn) return;
    }
  }

 private:
  // False when the description ends here.
  bool Handle(const char* token) {
    if (IsToken(token, kCommentMark)) return SkipComment();
    const Keyword* keyword = FindKeyword(token);
    if (keyword == nullptr) return true;  // anything else is skipped by itself
    switch (keyword->kind) {
      case ValueKind::kPosition: return ReadPosition(*keyword);
      case ValueKind::kNumber: return ReadNumber(*keyword);
      case ValueKind::kFileName: return ReadFileName(*keyword);
    }
    return true;
  }

  bool SkipComment() {
    for (char* token = reader_.NextToken(); token != nullptr; token = reader_.NextToken()) {
      const bool closes = IsToken(token, kCommentMark);
      delete[] token;
      if (closes) return true;
    }
    return false;
  }

  // The next token as a number; false at the end of the file.
  bool NextNumber(int32_t* value) {
    char* token = reader_.NextToken();
    if (token == nullptr) return false;
    *value = TokenNumber(token);
    delete[] token;
    return true;
  }

  bool ReadPosition(const Keyword& keyword) {
    if (!NextNumber(&(draw_.*keyword.first))) return false;
    if (!NextNumber(&(draw_.*keyword.second))) return false;
    LogPrintf(keyword.logLine, draw_.*keyword.first, draw_.*keyword.second);
    return true;
  }

  bool ReadNumber(const Keyword& keyword) {
    if (!NextNumber(&(draw_.*keyword.first))) return false;
    LogPrintf(keyword.logLine, draw_.*keyword.first);
    return true;
  }

  bool ReadFileName(const Keyword& keyword) {
    char* name = reader_.NextToken();
    if (name == nullptr) return false;
    delete[] (draw_.*keyword.fileName);
    draw_.*keyword.fileName = name;
    LogPrintf(keyword.logLine, name);
    return true;
  }

  CDraw& draw_;
  TokenReader& reader_;
};

}  // namespace

void CDraw::LevelParser(const char* fileName) {
  levelParser = new (std::nothrow) TokenReader(fileName);
  if (levelParser == nullptr) {
    LogPrintf("Error creating LevelParser object");
    return;
  }
  LogPrintf("-----------------**** START OF LEVEL PARSING ****----------------");
  DescriptionReader(*this, *levelParser).Run();
  LogPrintf("-------------**** END OF LEVEL PARSING ****----------------");
  delete levelParser;
  levelParser = nullptr;
  LogPrintf("Now loading the filenames from parsing...");
  LoadStaticImage(staticFile);
  LoadNextPieceImage(nextPieceFile);
}

int CDraw::ShowLevel() {
  LogPrintf("Loading new level..");
  if (!surfaceops::DecodeInto(*this, kSecondary, backgroundFile, 0, 0)) {
    ErrorText = kMissingGameFileText;
    LogPrintf("Error loading pcx in method ShowLevel.:");
    return 0;
  }
  surfaceops::Copy(*this, kSecondary, kBackBuffer, nullptr, nullptr);
  if (!surfaceops::DecodeInto(*this, kSecondary, frameFile, 0, 0)) {
    ErrorText = kMissingGameFileText;
    LogPrintf("Error loading pcx in method ShowLevel.:");
    return 0;
  }
  surfaceops::Copy(*this, kSecondary, kBackBuffer, nullptr, nullptr, 1, 0, 0);
  surfaceops::Copy(*this, kBackBuffer, kSecondary, nullptr, nullptr);  // the clean level picture
  DrawPlayfield();
  surfaceops::Copy(*this, kBackBuffer, kPrimary, nullptr, nullptr);
  LogPrintf("level loaded");
  return 1;
}
