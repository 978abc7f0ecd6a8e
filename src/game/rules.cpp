// SPDX-License-Identifier: GPL-2.0-or-later
// The rules applied once per tick: the fall step, the landing, row clearing and the level change.
#include "common/globals.h"
#include "common/log.h"
#include "common/wait.h"
#include "game/game_logic.h"
#include "game/play_sounds.h"
#include "graphics/draw.h"

namespace {

struct LevelRow {
  const char* fileName;
  int32_t style0Interval;  // ms per tick; the piece falls a whole row
  int32_t style1Interval;  // ms per tick; the piece falls a few pixels
  int32_t style1FallStep;
};

// Levels 1 to 10.
constexpr LevelRow kLevelTable[] = {
    {"theme1.dat", 485, 25, 1}, {"theme2.dat", 435, 20, 1}, {"theme3.dat", 385, 30, 2},
    {"theme1.dat", 335, 25, 2}, {"theme2.dat", 285, 20, 2}, {"theme3.dat", 245, 25, 3},
    {"theme1.dat", 205, 20, 3}, {"theme2.dat", 155, 25, 4}, {"theme3.dat", 105, 20, 4},
    {"theme1.dat", 50, 30, 5},
};
constexpr int32_t kTableLevels = sizeof(kLevelTable) / sizeof(kLevelTable[0]);

constexpr int32_t kRowsPerLevel = 10;
constexpr int32_t kLastSteppedLevel = 9;     // from here on the level waits for the far threshold
constexpr int32_t kFarLevelThreshold = 10000;
constexpr int32_t kStyle1DropStep = 5;

constexpr int32_t kLowestTestedRow = 20;
constexpr int32_t kHighestTestedRow = 2;     // rows 1 and 0 are never cleared
constexpr int32_t kFirstAward = 200;
constexpr int32_t kTopAward = 1600;
constexpr int32_t kCountUpSteps = 50;
constexpr uint32_t kCountUpPauseMs = 10;

// Levels above the table (past the far threshold) play with its last row; deliberate: the level
// itself keeps rising and is shown and scored as it is.
const LevelRow& LevelRowFor(int32_t level) {
  if (level < 1) return kLevelTable[0];
  if (level > kTableLevels) return kLevelTable[kTableLevels - 1];
  return kLevelTable[level - 1];
}

bool RowFull(int32_t row) {
  int32_t filled = 0;
  for (int32_t column = kFirstFieldColumn; column <= kLastFieldColumn; ++column) {
    filled += Grid.occupancy[GridIndex(column, row)];
  }
  return filled == kFieldColumns;
}

// The mark after looking at the row: the value of its last cell of 100 or more, else `mark` unchanged.
int32_t BombMarkOf(int32_t row, int32_t mark) {
  for (int32_t column = kFirstFieldColumn; column <= kLastFieldColumn; ++column) {
    if (Grid.value[GridIndex(column, row)] >= kBomb) mark = Grid.value[GridIndex(column, row)];
  }
  return mark;
}

// Every row from `row` up to row 1 takes the contents of the row above; row 0 keeps its own.
void DropRowsOnto(int32_t row) {
  for (int32_t r = row; r >= 1; --r) {
    for (int32_t column = kFirstFieldColumn; column <= kLastFieldColumn; ++column) {
      const int to = GridIndex(column, r);
      const int from = GridIndex(column, r - 1);
      Grid.occupancy[to] = Grid.occupancy[from];
      Grid.colour[to] = Grid.colour[from];
      Grid.value[to] = Grid.value[from];
    }
  }
}

int32_t NextAward(int32_t award) {
  if (award == 0) return kFirstAward;
  return award >= kTopAward ? kTopAward : 2 * award;
}

}  // namespace

bool CGameLogic::FallStep() {
  if (!Fits(pieceType, pieceRotation, pieceX, pieceY + fallStep)) return false;
  draw->ErasePiece(pieceType, pieceRotation, pieceX, pieceY);
  pieceY += fallStep;
  if (pieceY / kCellSize > rowsDescended) {
    ++score;
    ++rowsDescended;
    draw->DrawScore(score);
  }
  draw->DrawPiece(pieceType, pieceRotation, pieceColour, pieceX, pieceY);
  return true;
}

bool CGameLogic::LandPiece() {
  const int32_t fallingX = pieceX;
  const int32_t fallingY = pieceY;
  int32_t column = 0;
  int32_t row = 0;
  SettlePiece(&column, &row);
  draw->ErasePiece(pieceType, pieceRotation, fallingX, fallingY);
  draw->DrawPiece(pieceType, pieceRotation, pieceColour, pieceX, pieceY);
  draw->PresentFieldRect(pieceX - kCellSize, pieceY, 5 * kCellSize, 4 * kCellSize);
  if (row == 0) return true;  // the piece never left its starting row
  ClearRows();
  return false;
}

void CGameLogic::ClearRows() {
  int32_t award = 0;
  int32_t bombMark = 0;
  for (int32_t row = kLowestTestedRow; row >= kHighestTestedRow;) {
    if (!RowFull(row)) {
      --row;
      continue;
    }
    bombMark = BombMarkOf(row, bombMark);
    ++rowsCleared;
    DropRowsOnto(row);
    draw->DrawPlayfield();
    PlaySample(kRowSlot, kEffectRate, kFullVolume);
    draw->PresentFieldRect(0, 0, kPlayfieldWidth, kPlayfieldHeight);
    draw->DrawRows(rowsCleared);
    award = NextAward(award);
    // The same row is tested again: the rows above have moved into it.
  }

  const int32_t points = award * level;
  const int32_t step = points <= kCountUpSteps ? 1 : points / kCountUpSteps;
  for (int32_t shown = score; shown < score + points;) {
    shown += step;
    draw->DrawScore(shown);
    Delay(kCountUpPauseMs);
  }
  score += points;
  draw->DrawScore(score);

  if (bombMark == kBomb) ScoreBomb();
}

void CGameLogic::CheckLevel() {
  if (rowsCleared < nextLevelRows) return;
  ++level;
  nextLevelRows += kRowsPerLevel;
  if (level == kLastSteppedLevel) nextLevelRows = kFarLevelThreshold;

  const LevelRow& row = LevelRowFor(level);
  if (GlobalSettings.style == 0) {
    tickInterval = row.style0Interval;
    fallStep = kCellSize;
    dropStep = kCellSize;
  } else {
    tickInterval = row.style1Interval;
    fallStep = row.style1FallStep;
    dropStep = kStyle1DropStep;
  }
  LogPrintf("****** Changing level to level %d", level);

  draw->LevelParser(row.fileName);
  draw->ShowLevel();
  draw->DrawNextPiece(nextType);
  draw->DrawRows(rowsCleared);
  draw->DrawLevel(level);
  draw->DrawScore(score);
}
