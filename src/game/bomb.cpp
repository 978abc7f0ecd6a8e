// The bomb weapon: scoring, firing, hand-over and blast, and the action camera.
#include "game/game_logic.h"

void CGameLogic::ScoreBomb() {}
void CGameLogic::HandOverBomb() {}
void CGameLogic::FireWeapon(int32_t) {}
void CGameLogic::RunEffect() {}
void CGameLogic::UpdateActionCam() {}
void CGameLogic::PlayCamOpening() {}
void CGameLogic::PlayCamClosing() {}
