// SPDX-License-Identifier: GPL-2.0-or-later
// Test switches of the pause: the window's focus taken away and given back at virtual times.
#pragma once
#include <cstdint>

namespace pausetest {

// The window loses its focus at virtual time `away` and gets it back at `back` (later calls add
// more spans; `back` before `away` counts as `away`). Applied by the pump, as key scripts are.
void LoseFocus(uint32_t away, uint32_t back);

bool Paused();     // everything stands still
bool SoundHeld();  // the sound output is paused
// Virtual milliseconds the game's clock has stood still since the test back end was installed.
uint32_t StoodStill();

}  // namespace pausetest
