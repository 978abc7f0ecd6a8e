// SPDX-License-Identifier: GPL-2.0-or-later
// The player's own choices, program-wide like the settings.
#include "common/player_settings.h"

PlayerSettingsData PlayerSettings;
