// One game from the alert to the game-over picture: the tick loop and its ending.
#include "game/game_logic.h"

MSG CGameLogic::RunGame() { return MSG{}; }
void CGameLogic::RunAlert() {}
