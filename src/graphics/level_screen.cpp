// The level's look on the graphics object: a level description read into its layout fields, the
// level's pictures loaded, and the level's screen composed and put up.
#include <new>

#include "common/globals.h"
#include "common/log.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"
#include "resources/token_reader.h"

namespace {

constexpr const char* kMissingGameFileText =
    "Could not find game file. Game installation is corrupted.\nPlease reinstall game.";

}  // namespace

void CDraw::LevelParser(const char* fileName) {
  levelParser = new (std::nothrow) TokenReader(fileName);
  if (levelParser == nullptr) {
    LogPrintf("Error creating LevelParser object");
    return;
  }
  LogPrintf("-----------------**** START OF LEVEL PARSING ****----------------");
  // Read into the object's own layout: keys the file leaves out keep the earlier levels' values.
  KeywordReader keys(*levelParser);
  ReadLevelDescription(keys, this);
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
