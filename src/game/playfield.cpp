// SPDX-License-Identifier: GPL-2.0-or-later
// The well's model: the grid with walls and floor, the piece table, the block values, the fit tests,
// the random deal of pieces and the write step of a landing.
#include "game/game_logic.h"

#include "platform/core/core_rand.h"

PlayfieldGrid Grid;

// Each rotation's box rows from top to bottom; rotation q - 1 is rotation q turned a quarter turn
// counter-clockwise inside its box.
const uint8_t PieceTable[kPieceCount * 64] = {
    // 0: hook
    0,0,0,0, 0,1,0,0, 0,1,0,0, 0,1,1,0,
    0,0,0,0, 1,1,1,0, 1,0,0,0, 0,0,0,0,
    0,1,1,0, 0,0,1,0, 0,0,1,0, 0,0,0,0,
    0,0,0,0, 0,0,0,1, 0,1,1,1, 0,0,0,0,
    // 1: mirrored hook
    0,0,0,0, 0,0,1,0, 0,0,1,0, 0,1,1,0,
    0,0,0,0, 1,0,0,0, 1,1,1,0, 0,0,0,0,
    0,1,1,0, 0,1,0,0, 0,1,0,0, 0,0,0,0,
    0,0,0,0, 0,1,1,1, 0,0,0,1, 0,0,0,0,
    // 2: skew
    0,0,1,0, 0,1,1,0, 0,1,0,0, 0,0,0,0,
    0,0,0,0, 0,1,1,0, 0,0,1,1, 0,0,0,0,
    0,0,0,0, 0,0,1,0, 0,1,1,0, 0,1,0,0,
    0,0,0,0, 1,1,0,0, 0,1,1,0, 0,0,0,0,
    // 3: mirrored skew
    0,1,0,0, 0,1,1,0, 0,0,1,0, 0,0,0,0,
    0,0,0,0, 0,0,1,1, 0,1,1,0, 0,0,0,0,
    0,0,0,0, 0,1,0,0, 0,1,1,0, 0,0,1,0,
    0,0,0,0, 0,1,1,0, 1,1,0,0, 0,0,0,0,
    // 4: square
    0,0,0,0, 0,1,1,0, 0,1,1,0, 0,0,0,0,
    0,0,0,0, 0,1,1,0, 0,1,1,0, 0,0,0,0,
    0,0,0,0, 0,1,1,0, 0,1,1,0, 0,0,0,0,
    0,0,0,0, 0,1,1,0, 0,1,1,0, 0,0,0,0,
    // 5: tee
    0,0,0,0, 1,1,1,0, 0,1,0,0, 0,0,0,0,
    0,0,1,0, 0,1,1,0, 0,0,1,0, 0,0,0,0,
    0,0,0,0, 0,0,1,0, 0,1,1,1, 0,0,0,0,
    0,0,0,0, 0,1,0,0, 0,1,1,0, 0,1,0,0,
    // 6: bar
    0,1,0,0, 0,1,0,0, 0,1,0,0, 0,1,0,0,
    0,0,0,0, 1,1,1,1, 0,0,0,0, 0,0,0,0,
    0,0,1,0, 0,0,1,0, 0,0,1,0, 0,0,1,0,
    0,0,0,0, 0,0,0,0, 1,1,1,1, 0,0,0,0,
    // 7: bomb piece, never dealt
    0,0,0,0, 0,1,0,0, 0,0,0,0, 0,0,0,0,
    0,0,0,0, 0,1,0,0, 0,0,0,0, 0,0,0,0,
    0,0,0,0, 0,1,0,0, 0,0,0,0, 0,0,0,0,
    0,0,0,0, 0,1,0,0, 0,0,0,0, 0,0,0,0,
};

uint8_t BlockValues[16];

namespace {
constexpr int kBoxSize = 4;
constexpr int kRotations = 4;
constexpr int kDealtTypes = 7;  // the bomb piece is never dealt
constexpr int kColours = 5;
constexpr int kTileVariants = 5;
constexpr int kBombChanceRoll = 100;
constexpr int kBombChanceLimit = 3;  // a roll of 0 to 3 makes a bomb block: 4 in 100
constexpr int kWallColumns[] = {0, 1, 2, 13, 14};
constexpr int kFloorRows[] = {21, 22};

bool ValidPiece(int32_t type, int32_t rotation) {
  return type >= 0 && type < kPieceCount && rotation >= 0 && rotation < kRotations;
}

bool InGrid(int32_t column, int32_t row) { return column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows; }

// Grid column of a box whose left edge lies at pixel x of the playfield.
int32_t ColumnOfX(int32_t x) { return x / kCellSize + kFirstFieldColumn; }

// The level tables hold levels 1 to 10: the level before the first tick is kept within 0 to 9, so a
// starting level from the settings outside the tables still plays (and scores) a level of them.
int32_t LevelBeforeFirstTick(int32_t startLevelMinusOne) {
  if (startLevelMinusOne < 0) return 0;
  return startLevelMinusOne > 9 ? 9 : startLevelMinusOne;
}

}  // namespace

CGameLogic::CGameLogic(int32_t startLevelMinusOne, CDraw* drawObject)
    : draw(drawObject), level(LevelBeforeFirstTick(startLevelMinusOne)) {
  DealNextPiece();
}

void CGameLogic::InitPlayfield() {
  Grid = PlayfieldGrid{};
  for (int row = 0; row < kGridRows; ++row) {
    for (int column : kWallColumns) Grid.occupancy[GridIndex(column, row)] = 1;
  }
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row : kFloorRows) Grid.occupancy[GridIndex(column, row)] = 1;
  }
}

// A block outside the grid counts as blocked, so a box can never make the test read past the grid.
bool CGameLogic::FitsAtCell(int32_t type, int32_t rotation, int32_t column, int32_t row) const {
  if (!ValidPiece(type, rotation)) return false;
  for (int j = 0; j < kBoxSize; ++j) {
    for (int i = 0; i < kBoxSize; ++i) {
      if (!PieceBlock(type, rotation, i, j)) continue;
      if (!InGrid(column + i, row + j) || Grid.occupancy[GridIndex(column + i, row + j)] == 1) return false;
    }
  }
  return true;
}

bool CGameLogic::Fits(int32_t type, int32_t rotation, int32_t x, int32_t y) const {
  const int32_t column = ColumnOfX(x);
  const int32_t row = y / kCellSize;
  if (y % kCellSize == 0) return FitsAtCell(type, rotation, column, row);
  // Between two rows the piece must fit in both; the lower row is tested first.
  return FitsAtCell(type, rotation, column, row + 1) && FitsAtCell(type, rotation, column, row);
}

void CGameLogic::RollBlockValues() {
  for (int i = 0; i < kBoxSize; ++i) {
    for (int j = 0; j < kBoxSize; ++j) {
      const int roll = Rand() % kBombChanceRoll;
      BlockValues[kBoxSize * i + j] = roll <= kBombChanceLimit ? kBomb : static_cast<uint8_t>(Rand() % kTileVariants);
    }
  }
}

void CGameLogic::RotateBlockValues() {
  uint8_t turned[16];
  for (int x = 0; x < kBoxSize; ++x) {
    for (int y = 0; y < kBoxSize; ++y) turned[kBoxSize * y + (kBoxSize - 1 - x)] = BlockValues[kBoxSize * x + y];
  }
  for (int at = 0; at < 16; ++at) BlockValues[at] = turned[at];
}

void CGameLogic::DealNextPiece() {
  nextType = Rand() % kDealtTypes;
  nextRotation = Rand() % kRotations;
  nextColour = Rand() % kColours;
}

void CGameLogic::NextPiece() {
  pieceType = nextType;
  pieceRotation = nextRotation;
  pieceColour = nextColour;
  pieceY = 0;
  pieceX = kStartX;
  rowsDescended = 0;
  DealNextPiece();
  if (bombQueued == 1) HandOverBomb();
}

void CGameLogic::SettlePiece(int32_t* column, int32_t* row) {
  const int32_t settledColumn = ColumnOfX(pieceX);
  // A piece stopped between two rows settles in the lower one, where it fitted.
  const int32_t settledRow = pieceY / kCellSize + (pieceY % kCellSize != 0 ? 1 : 0);
  if (ValidPiece(pieceType, pieceRotation)) {
    for (int i = 0; i < kBoxSize; ++i) {
      for (int j = 0; j < kBoxSize; ++j) {
        if (!PieceBlock(pieceType, pieceRotation, i, j) || !InGrid(settledColumn + i, settledRow + j)) continue;
        const int cell = GridIndex(settledColumn + i, settledRow + j);
        Grid.occupancy[cell] = 1;
        Grid.value[cell] = BlockValue(i, j);
        Grid.colour[cell] = static_cast<uint8_t>(pieceColour);
      }
    }
  }
  pieceX = kCellSize * (settledColumn - kFirstFieldColumn);
  pieceY = kCellSize * settledRow;
  if (column != nullptr) *column = settledColumn;
  if (row != nullptr) *row = settledRow;
}
