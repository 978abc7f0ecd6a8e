// SPDX-License-Identifier: GPL-2.0-or-later
// The bomb weapon: scoring, firing, hand-over and blast, and the action camera.
#include "common/globals.h"
#include "common/log.h"
#include "game/game_logic.h"
#include "game/play_sounds.h"
#include "graphics/draw.h"
#include "platform/loop/loop_clock.h"
#include "platform/core/core_window.h"

namespace {

constexpr const char* kBombVideoFile = "data\\data000.avi";
constexpr int kLoopVideo = 1;
constexpr int kOverlayFrames = 10;
constexpr uint32_t kOverlayFrameMs = 50;
constexpr int32_t kBlastSize = 3;  // the settled bomb's 3 x 3 cells, the bomb block in the middle

bool InPlayfield(int32_t column, int32_t row) {
  return column >= kFirstFieldColumn && column <= kLastFieldColumn && row >= 0 && row < kFieldRows;
}

void EmptyCell(int32_t column, int32_t row) {
  const int cell = GridIndex(column, row);
  Grid.occupancy[cell] = 0;
  Grid.colour[cell] = 0;
  Grid.value[cell] = 0;
}

// Shows one overlay frame over and over (the picture under it changes each call) for 50 ms; a close
// request from the desktop cuts it to one showing.
template <typename DrawFrame>
void HoldOverlayFrame(int frame, DrawFrame drawFrame) {
  const uint32_t start = GetTickCount();
  do {
    drawFrame(frame);
  } while (GetTickCount() - start < kOverlayFrameMs && !CloseRequested());
}

}  // namespace

void PlayEventSound(CGameLogic& game, const char* fileName) {
  if (GlobalSettings.sfx == 0) return;
  game.LoadSample(kEventSlot, fileName);
  game.PlaySample(kEventSlot, kEffectRate, kFullVolume);
}

// Only one bomb is held at a time: a bomb block cleared while one is armed, waiting or falling
// only plays its sound.
void CGameLogic::ScoreBomb() {
  if (armedWeapon == kBomb) {
    PlayEventSound(*this, kBombAgainFile);
    return;
  }
  LogPrintf("Scored a bomb..");
  draw->CreateAviSurface(kBombVideoFile, kLoopVideo);
  armedWeapon = kBomb;
  PlayEventSound(*this, kBombScoredFile);
  PlayCamOpening();
}

// The bomb piece becomes the next piece; the dealt next piece is discarded.
void CGameLogic::FireWeapon(int32_t weapon) {
  if (weapon != kBomb) return;
  nextType = kBombPiece;
  nextColour = kBomb;
  draw->DrawNextPiece(kBombPiece);
  bombQueued = 1;
  effectPending = 0;
}

void CGameLogic::HandOverBomb() {
  bombQueued = 0;
  effectPending = 1;
  if (armedWeapon == kBomb) PlayEventSound(*this, kBombInPlayFile);
}

// The blast empties the playfield cells around the settled bomb; walls and floor stay. It scores
// nothing and lets nothing fall (deliberate: blocks may be left hanging over the hole).
void CGameLogic::RunEffect() {
  LogPrintf("Entering bomb effect");
  const int32_t column = pieceX / kCellSize + kFirstFieldColumn;
  const int32_t row = pieceY / kCellSize;
  for (int32_t c = column; c < column + kBlastSize; ++c) {
    for (int32_t r = row; r < row + kBlastSize; ++r) {
      if (InPlayfield(c, r)) EmptyCell(c, r);
    }
  }
  draw->DrawPlayfield();
  PlaySample(kBlastSlot, kBlastRate, kFullVolume);
  draw->PresentFieldRect(0, 0, kPlayfieldWidth, kPlayfieldHeight);
  armedWeapon = 0;
  effectPending = 0;
  PlayCamClosing();
  draw->ReleaseAviSurface();  // the camera shows noise from now on
}

void CGameLogic::UpdateActionCam() {
  if (armedWeapon != 0) {
    draw->StepVideoInActionCam();
  } else {
    draw->DrawStatic();
  }
}

void CGameLogic::PlayCamOpening() {
  for (int frame = 0; frame < kOverlayFrames; ++frame) {
    HoldOverlayFrame(frame, [this](int n) { draw->DrawCamOverlayOnStatic(n); });
  }
}

void CGameLogic::PlayCamClosing() {
  for (int frame = kOverlayFrames - 1; frame >= 0; --frame) {
    HoldOverlayFrame(frame, [this](int n) { draw->DrawCamOverlayOnVideo(n); });
  }
}
