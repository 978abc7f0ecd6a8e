// SPDX-License-Identifier: GPL-2.0-or-later
// CGameLogic: one game in progress, its pieces, score, level, speed and bomb, and its loop.
#pragma once
#include <cstdint>

#include "game/playfield.h"
#include "platform/core/core_window.h"

class CDraw;

class CGameLogic {
 public:
  // The starting level minus 1 (the menu passes the `level` setting minus 1), and the graphics object.
  CGameLogic(int32_t startLevelMinusOne, CDraw* draw);

  // Pieces and playfield.
  void InitPlayfield();
  bool FitsAtCell(int32_t type, int32_t rotation, int32_t column, int32_t row) const;
  bool Fits(int32_t type, int32_t rotation, int32_t x, int32_t y) const;
  void RollBlockValues();
  void RotateBlockValues();
  void NextPiece();
  // The write step of a landing: puts the piece into the grid, returns its settled grid column and
  // row, and moves pieceX and pieceY to the settled position.
  void SettlePiece(int32_t* column, int32_t* row);

  // Rules and timing.
  bool FallStep();
  bool LandPiece();
  void ClearRows();
  void CheckLevel();

  // Controls.
  void HandleKeys();
  void PresentPiece();

  // Bomb and action camera.
  void UpdateActionCam();
  void PlayCamOpening();
  void PlayCamClosing();
  void FireWeapon(int32_t weapon);
  void RunEffect();
  void ScoreBomb();     // the bomb step at the end of ClearRows
  void HandOverBomb();  // the last step of NextPiece

  // Game loop.
  MSG RunGame();
  void RunAlert();

  // Sounds.
  bool LoadSample(int32_t slot, const char* fileName);
  void PlaySample(int32_t slot, int32_t rate, int32_t volume);

  // Fields, in their declared order.
  CDraw* draw;
  int32_t fallStep = 0;
  int32_t dropStep = 0;
  int32_t tickInterval = 0;
  int32_t pieceType = 0, pieceRotation = 0, pieceColour = 0;
  int32_t nextType = 0, nextRotation = 0, nextColour = 0;
  int32_t pieceX = kStartX, pieceY = 0;
  int32_t rowsDescended = 0;
  int32_t score = 0;
  int32_t level = 0;
  int32_t armedWeapon = 0;
  int32_t bombQueued = 0;
  int32_t effectPending = 0;
  int32_t rowsCleared = 0;
  int32_t nextLevelRows = 0;

 private:
  void DealNextPiece();
};

// The game in progress, or null between games: the menu creates and deletes it.
extern CGameLogic* GameLogic;
