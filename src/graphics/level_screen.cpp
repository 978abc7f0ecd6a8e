// The level's look on the graphics object: a level description read into its layout fields, the
// level's pictures loaded, and the level's screen composed and put up.
#include <new>
#include <utility>

#include "common/globals.h"
#include "common/log.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"
#include "resources/level.h"
#include "resources/token_reader.h"

namespace {

constexpr const char* kMissingGameFileText =
    "Could not find game file. Game installation is corrupted.\nPlease reinstall game.";

// Moves the layout values between the graphics object and a record, both ways; the names change
// owner and are not copied.
template <typename From, typename To>
void MoveLayout(From& from, To& to) {
  to.playfieldX = from.playfieldX;
  to.playfieldY = from.playfieldY;
  to.actionCamX = from.actionCamX;
  to.actionCamY = from.actionCamY;
  to.scoreX = from.scoreX;
  to.scoreY = from.scoreY;
  to.levelX = from.levelX;
  to.levelY = from.levelY;
  to.rowsX = from.rowsX;
  to.rowsY = from.rowsY;
  to.nextPieceX = from.nextPieceX;
  to.nextPieceY = from.nextPieceY;
  to.theme = from.theme;
  to.fontNr = from.fontNr;
  to.frameFile = std::exchange(from.frameFile, nullptr);
  to.backgroundFile = std::exchange(from.backgroundFile, nullptr);
  to.staticFile = std::exchange(from.staticFile, nullptr);
  to.nextPieceFile = std::exchange(from.nextPieceFile, nullptr);
  to.gameOverFile = std::exchange(from.gameOverFile, nullptr);
}

}  // namespace

void CDraw::LevelParser(const char* fileName) {
  levelParser = new (std::nothrow) TokenReader(fileName);
  if (levelParser == nullptr) {
    LogPrintf("Error creating LevelParser object");
    return;
  }
  LogPrintf("-----------------**** START OF LEVEL PARSING ****----------------");
  // The record starts from the earlier levels' values: keys the file leaves out keep them.
  LevelLayout layout;
  MoveLayout(*this, layout);
  KeywordReader keys(*levelParser);
  ReadLevelDescription(keys, &layout);
  MoveLayout(layout, *this);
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
