// SPDX-License-Identifier: GPL-2.0-or-later
// The player's keys on the falling piece, and the copy of the piece's area to the screen.
#include "common/log.h"
#include "common/wait.h"
#include "game/game_logic.h"
#include "game/key_repeat.h"
#include "game/play_sounds.h"
#include "graphics/draw.h"
#include "platform/core/core_window.h"
#include "platform/input/input_keys.h"

namespace {

constexpr uint32_t kRotatePauseMs = 75;
constexpr uint32_t kMovePauseMs = 50;
constexpr uint32_t kSoftDropPauseMs = 50;
constexpr uint32_t kHardDropPauseMs = 100;
constexpr int32_t kBoxPixels = 4 * kCellSize;         // a piece's 4 x 4 box
constexpr int32_t kMovedAreaWidth = 5 * kCellSize;    // the box and the column it left

int32_t TurnedCounterClockwise(int32_t rotation) { return rotation == 0 ? 3 : rotation - 1; }

// Erases the piece, moves its box by (dx, dy) and draws it there.
void MovePiece(CGameLogic& game, int32_t dx, int32_t dy) {
  game.draw->ErasePiece(game.pieceType, game.pieceRotation, game.pieceX, game.pieceY);
  game.pieceX += dx;
  game.pieceY += dy;
  game.draw->DrawPiece(game.pieceType, game.pieceRotation, game.pieceColour, game.pieceX, game.pieceY);
}

void Rotate(CGameLogic& game) {
  const int32_t turned = TurnedCounterClockwise(game.pieceRotation);
  if (!game.Fits(game.pieceType, turned, game.pieceX, game.pieceY)) return;  // no other placement is tried
  game.draw->ErasePiece(game.pieceType, game.pieceRotation, game.pieceX, game.pieceY);
  game.RotateBlockValues();
  game.pieceRotation = turned;
  game.draw->DrawPiece(game.pieceType, game.pieceRotation, game.pieceColour, game.pieceX, game.pieceY);
  game.PresentPiece();
  game.PlaySample(kRotateSlot, kEffectRate, kRotateVolume);
  Delay(kRotatePauseMs);
}

// One column left (-1) or right (+1); the copy covers the new box and the column it left.
void Shift(CGameLogic& game, int32_t direction) {
  const int32_t dx = direction * kCellSize;
  if (!game.Fits(game.pieceType, game.pieceRotation, game.pieceX + dx, game.pieceY)) return;
  MovePiece(game, dx, 0);
  const int32_t left = direction < 0 ? game.pieceX : game.pieceX - kCellSize;
  game.draw->PresentFieldRect(left, game.pieceY, kMovedAreaWidth, kBoxPixels);
  Delay(kMovePauseMs);
}

// The top of the box earns a point each time it enters a row for the first time.
void CreditNewRow(CGameLogic& game) {
  if (game.pieceY / kCellSize <= game.rowsDescended) return;
  ++game.score;
  ++game.rowsDescended;
  game.draw->DrawScore(game.score);
}

// Never lands the piece: the landing comes with the tick's fall step.
void SoftDrop(CGameLogic& game) {
  if (!game.Fits(game.pieceType, game.pieceRotation, game.pieceX, game.pieceY + game.dropStep)) return;
  MovePiece(game, 0, game.dropStep);
  game.draw->PresentFieldRect(game.pieceX, game.pieceY - game.dropStep, kBoxPixels, game.dropStep + kBoxPixels);
  CreditNewRow(game);
  Delay(kSoftDropPauseMs);
}

// Down in whole fall steps while the piece fits. A second press in the same tick moves nothing and
// earns nothing but still sounds and pauses (deliberate).
void HardDrop(CGameLogic& game) {
  int32_t y = game.pieceY;
  // A zero fall step (before the first level change) would never stop going down.
  while (game.fallStep > 0 && game.Fits(game.pieceType, game.pieceRotation, game.pieceX, y + game.fallStep)) {
    y += game.fallStep;
  }
  game.score += y / kCellSize - game.rowsDescended;
  game.rowsDescended = y / kCellSize;
  MovePiece(game, 0, y - game.pieceY);
  game.PlaySample(kHardDropSlot, kEffectRate, kFullVolume);
  game.draw->PresentFieldRect(0, 0, kPlayfieldWidth, kPlayfieldHeight);
  game.draw->DrawScore(game.score);
  Delay(kHardDropPauseMs);
}

// Only an armed bomb that is neither waiting as the next piece nor falling can be fired, so a held
// Control fires once.
void Fire(CGameLogic& game) {
  if (game.armedWeapon == 0 || game.bombQueued != 0 || game.effectPending != 0) return;
  LogPrintf("Fired an effect..");
  game.FireWeapon(game.armedWeapon);
  PlayEventSound(game, kBombFiredFile);
}

}  // namespace

// Each key is tested once per call, independently, in this order.
void CGameLogic::HandleKeys() {
  if (ActionWanted(kActionQuit)) PostQuitMessage(0);  // the loop ends the game at its next tick
  if (ActionWanted(kActionTurn)) Rotate(*this);
  if (ActionWanted(kActionLeft)) Shift(*this, -1);
  if (ActionWanted(kActionRight)) Shift(*this, +1);
  if (ActionWanted(kActionSoftDrop)) SoftDrop(*this);
  if (ActionWanted(kActionHardDrop)) HardDrop(*this);
  if (ActionWanted(kActionFire)) Fire(*this);
}

// The piece's box and the strip above it that the last fall step uncovered.
void CGameLogic::PresentPiece() {
  draw->PresentFieldRect(pieceX, pieceY - fallStep, kBoxPixels, fallStep + kBoxPixels);
}
