// SPDX-License-Identifier: GPL-2.0-or-later
// The well: the playfield grid with walls and floor, the piece table and the block-value matrix.
#pragma once
#include <cstdint>

constexpr int kGridColumns = 15;        // 0..14; columns 0-2 and 13-14 are walls
constexpr int kGridRows = 23;           // 0..22; rows 21 and 22 are the floor
constexpr int kGridCells = kGridColumns * kGridRows;
constexpr int kFirstFieldColumn = 3;    // playfield proper: columns 3..12
constexpr int kLastFieldColumn = 12;
constexpr int kFieldColumns = 10;
constexpr int kFieldRows = 21;          // rows 0..20
constexpr int kPieceCount = 8;          // 0..6 dealt, 7 the bomb piece
constexpr int kBombPiece = 7;
constexpr int kBomb = 100;              // the bomb's mark: block value, piece colour, armed weapon
constexpr int kCellSize = 21;          // a cell is 21 x 21 pixels, with no gap
constexpr int kStartX = 84;             // a new piece's box: columns 7..10, row 0

// Column by column: the cell in column n, row m is element 23 n + m.
constexpr int GridIndex(int column, int row) { return kGridRows * column + row; }

struct PlayfieldGrid {
  uint8_t occupancy[kGridCells];  // 1 wall, floor or settled block
  uint8_t colour[kGridCells];     // settled block's piece colour (0..4, 100)
  uint8_t value[kGridCells];      // settled block's tile variant (0..4) or 100 for a bomb block
};
extern PlayfieldGrid Grid;

// Piece p, rotation q, box row j, box column i: element 64 p + 16 q + 4 j + i.
extern const uint8_t PieceTable[kPieceCount * 64];
inline bool PieceBlock(int piece, int rotation, int column, int row) {
  return PieceTable[64 * piece + 16 * rotation + 4 * row + column] != 0;
}

// 4 x 4, column by column: box column i, row j is element 4 i + j.
extern uint8_t BlockValues[16];
inline uint8_t BlockValue(int column, int row) { return BlockValues[4 * column + row]; }
