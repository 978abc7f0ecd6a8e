// SPDX-License-Identifier: GPL-2.0-or-later
// Whether a game action acts in this pass of the controls: its key as the player chose it, and the
// player's repeat delay.
#pragma once
#include "common/player_settings.h"

// With no repeat delay, while the action's key is held (every pass). With one, a turn, move or
// soft drop acts when its key goes down and again only once it has been held that long; a hard
// drop acts once per press. Quit and fire act while held, as always.
bool ActionWanted(GameAction action);
