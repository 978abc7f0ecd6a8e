// SPDX-License-Identifier: GPL-2.0-or-later
// Level description files read into a plain layout record: positions, numbers and picture names.
#pragma once
#include <cstdint>

class KeywordReader;

// What level descriptions set. The graphics object keeps the current level's as its layout part.
struct LevelLayout {
  int32_t playfieldX = 0, playfieldY = 0;
  int32_t actionCamX = 0, actionCamY = 0;
  int32_t scoreX = 0, scoreY = 0;
  int32_t levelX = 0, levelY = 0;
  int32_t rowsX = 0, rowsY = 0;
  int32_t nextPieceX = 0, nextPieceY = 0;
  int32_t theme = 0;
  int32_t fontNr = 0;
  // Picture names as the file gives them, each newly allocated (delete[]); null when never named.
  char* frameFile = nullptr;
  char* backgroundFile = nullptr;
  char* staticFile = nullptr;
  char* nextPieceFile = nullptr;
  char* gameOverFile = nullptr;
};

// Reads one description up to "end" or the end of the file into `layout`, logging each keyword's
// line with the values stored as it reads them. Keys the file leaves out keep the values the
// layout held (the earlier levels'); a name it replaces is freed.
void ReadLevelDescription(KeywordReader& keys, LevelLayout* layout);
