// SPDX-License-Identifier: GPL-2.0-or-later
// A level description read into the graphics object's layout fields and the level's pictures loaded.
#include <new>

#include "common/log.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"
#include "resources/token_reader.h"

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
