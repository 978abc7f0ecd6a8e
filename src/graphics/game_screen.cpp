// The game screen: playfield, pieces, next piece, numbers, action camera, alert and game over.
#include "graphics/draw.h"

void CDraw::DrawPlayfield() {}
void CDraw::DrawBlock(int, int, int, int) {}
void CDraw::EraseBlock(int, int) {}
void CDraw::DrawPiece(int, int, int, int, int) {}
void CDraw::ErasePiece(int, int, int, int) {}
void CDraw::PresentRect(int, int, int, int) {}
void CDraw::PresentFieldRect(int, int, int, int) {}
void CDraw::DrawNextPiece(int) {}
void CDraw::DrawScore(int) {}
void CDraw::DrawLevel(int) {}
void CDraw::DrawRows(int) {}
void CDraw::DrawStatic() {}
void CDraw::DrawCamOverlayOnStatic(int) {}
void CDraw::DrawAlertFrame(int) {}
void CDraw::ShowGameOver() {}
