// The well's model: grid, piece table, block values, fit tests, dealing and settling.
#include "game/game_logic.h"

PlayfieldGrid Grid;
const uint8_t PieceTable[kPieceCount * 64] = {};
uint8_t BlockValues[16];

CGameLogic::CGameLogic(int32_t startLevelMinusOne, CDraw* drawObject) : draw(drawObject), level(startLevelMinusOne) {}
void CGameLogic::InitPlayfield() {}
bool CGameLogic::FitsAtCell(int32_t, int32_t, int32_t, int32_t) const { return false; }
bool CGameLogic::Fits(int32_t, int32_t, int32_t, int32_t) const { return false; }
void CGameLogic::RollBlockValues() {}
void CGameLogic::RotateBlockValues() {}
void CGameLogic::NextPiece() {}
void CGameLogic::SettlePiece(int32_t*, int32_t*) {}
void CGameLogic::DealNextPiece() {}
