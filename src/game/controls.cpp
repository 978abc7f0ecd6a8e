// The player's keys on the falling piece, and the copy of the piece's area to the screen.
#include "game/game_logic.h"

void CGameLogic::HandleKeys() {}
void CGameLogic::PresentPiece() {}
