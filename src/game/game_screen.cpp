// SPDX-License-Identifier: GPL-2.0-or-later
// The game screen, as the graphics object's methods: playfield, pieces, next piece, numbers, action
// camera, alert frames and game over, from the grid and the numbers the game hands over.
#include <cstdio>
#include <cstring>

#include "common/globals.h"
#include "game/playfield.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"
#include "platform/core/core_rand.h"

namespace {

using surfaceops::CamRect;
using surfaceops::Coord;
using surfaceops::RectAt;

constexpr int kBombBlockRow = 15;  // block surface rows 15..17: the bomb block of themes 1..3
constexpr int kNoiseFrames = 4;
constexpr int kAlertW = 225, kAlertH = 332;
constexpr int kGameOverW = 140, kGameOverH = 43;
constexpr int kNextPiecePerRow = 4;

RECT TileRect(Coord column, Coord row) { return RectAt(kTilePitch * column + 1, kTilePitch * row + 1, kCellSize, kCellSize); }

// The block surface tile for a settled block or a block of a falling piece.
RECT BlockTile(const CDraw& draw, int colour, int value) {
  if (value >= kBomb) return TileRect(value % kBomb, Coord{kBombBlockRow} + draw.theme - 1);
  return TileRect(value, colour);
}

// One number field: right-aligned decimal digits from the level's font row, straight onto the screen.
void DrawNumber(CDraw& draw, int value, Coord x, Coord y, int widthInDigits) {
  char digits[16];
  const int count = std::snprintf(digits, sizeof digits, "%d", value);
  x += (widthInDigits - count) * kDigitW;
  for (int i = 0; i < count; ++i, x += kDigitW) {
    const int digit = digits[i] - '0';
    RECT from = RectAt((kDigitW + 1) * digit + 1, Coord{kDigitH + 1} * draw.fontNr + 1, kDigitW, kDigitH);
    RECT to = RectAt(x, y, kDigitW, kDigitH);
    surfaceops::Copy(draw, kFont, kPrimary, &from, &to);
  }
}

// Pieces and rotations outside the piece table draw and erase nothing.
bool KnownPiece(int piece, int rotation) { return piece >= 0 && piece < kPieceCount && rotation >= 0 && rotation < 4; }

// Black camera window with a randomly chosen noise frame laid over it, in the back buffer.
void DrawNoise(CDraw& draw) {
  RECT cam = CamRect(draw);
  DDBLTFX fx{};
  fx.dwSize = sizeof(DDBLTFX);
  fx.dwFillColor = 0;
  if (draw.Surface(kBackBuffer) != nullptr) {
    draw.Surface(kBackBuffer)->Blt(&cam, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }
  RECT noise = RectAt(kCamFramePitch * (Rand() % kNoiseFrames), 0, kCamFrameW, kActionCamH);
  surfaceops::Copy(draw, kStatic, kBackBuffer, &noise, &cam, 1, 0, 0);
}

}  // namespace

void CDraw::DrawPlayfield() {
  for (int column = 0; column < kFieldColumns; ++column) {
    for (int row = 0; row < kFieldRows; ++row) {
      const int cell = GridIndex(kFirstFieldColumn + column, row);
      if (Grid.occupancy[cell] != 0) {
        DrawBlock(kCellSize * column, kCellSize * row, Grid.colour[cell], Grid.value[cell]);
      } else {
        EraseBlock(kCellSize * column, kCellSize * row);
      }
    }
  }
}

void CDraw::DrawBlock(int x, int y, int colour, int value) {
  RECT from = BlockTile(*this, colour, value);
  RECT to = RectAt(Coord{playfieldX} + x, Coord{playfieldY} + y, kCellSize, kCellSize);
  surfaceops::Copy(*this, kBlock, kBackBuffer, &from, &to);
}

void CDraw::EraseBlock(int x, int y) {
  RECT cell = RectAt(Coord{playfieldX} + x, Coord{playfieldY} + y, kCellSize, kCellSize);
  surfaceops::Copy(*this, kSecondary, kBackBuffer, &cell, &cell);
}

void CDraw::DrawPiece(int piece, int rotation, int colour, int x, int y) {
  if (colour >= kBomb) {  // the bomb piece: one weapon tile on box column 1, row 1
    RECT from = TileRect(colour % kBomb, Coord{theme} - 1);
    RECT to = RectAt(Coord{playfieldX} + x + kCellSize, Coord{playfieldY} + y + kCellSize, kCellSize, kCellSize);
    surfaceops::Copy(*this, kWeapon, kBackBuffer, &from, &to, 1, 1, 1);
    return;
  }
  if (!KnownPiece(piece, rotation)) return;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (!PieceBlock(piece, rotation, i, j)) continue;
      RECT from = BlockTile(*this, colour, BlockValue(i, j));
      RECT to = RectAt(Coord{playfieldX} + x + kCellSize * i, Coord{playfieldY} + y + kCellSize * j, kCellSize,
                       kCellSize);
      surfaceops::Copy(*this, kBlock, kBackBuffer, &from, &to);
    }
  }
}

void CDraw::ErasePiece(int piece, int rotation, int x, int y) {
  if (!KnownPiece(piece, rotation)) return;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (PieceBlock(piece, rotation, i, j)) EraseBlock(x + kCellSize * i, y + kCellSize * j);
    }
  }
}

void CDraw::DrawNextPiece(int piece) {
  RECT from = RectAt(kNextPieceTileW * (piece % kNextPiecePerRow), kNextPieceTileH * (piece / kNextPiecePerRow),
                     kNextPieceTileW, kNextPieceTileH);
  RECT to = RectAt(nextPieceX, nextPieceY, kNextPieceTileW, kNextPieceTileH);
  surfaceops::Copy(*this, kNextPiece, kPrimary, &from, &to, 1, 0, 0);
}

void CDraw::DrawScore(int value) { DrawNumber(*this, value, scoreX, scoreY, 10); }
void CDraw::DrawLevel(int value) { DrawNumber(*this, value, levelX, levelY, 2); }
void CDraw::DrawRows(int value) { DrawNumber(*this, value, rowsX, rowsY, 5); }

void CDraw::DrawStatic() {
  DrawNoise(*this);
  PresentRect(actionCamX, actionCamY, kActionCamW, kActionCamH);
}

void CDraw::DrawCamOverlayOnStatic(int frame) {
  DrawNoise(*this);
  surfaceops::CopyCamOverlay(*this, frame);
  PresentRect(actionCamX, actionCamY, kActionCamW, kActionCamH);
}

void CDraw::DrawAlertFrame(int frame) {
  RECT from = RectAt(kAlertW * frame, 0, kAlertW, kAlertH);
  RECT to = RectAt(0, 0, kAlertW, kAlertH);
  surfaceops::Copy(*this, kBackBuffer, kPrimary, &from, &to);
}

void CDraw::ShowGameOver() {
  LoadPcxToBackBuffer(gameOverFile);
  RECT from = RectAt(0, 0, kGameOverW, kGameOverH);
  RECT to = RectAt(GlobalSettings.xres / 2 - kGameOverW / 2, GlobalSettings.yres / 2 - (kGameOverH + 1) / 2, kGameOverW, kGameOverH);
  surfaceops::Copy(*this, kBackBuffer, kPrimary, &from, &to, 1, 0, 0);
}
