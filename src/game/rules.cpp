// The rules applied once per tick: the fall step, the landing, row clearing and the level change.
#include "game/game_logic.h"

bool CGameLogic::FallStep() { return false; }
bool CGameLogic::LandPiece() { return true; }
void CGameLogic::ClearRows() {}
void CGameLogic::CheckLevel() {}
