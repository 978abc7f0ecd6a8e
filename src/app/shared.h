// The helpers every room uses: the fatal error box and the busy-wait delay.
#pragma once
#include <cstdint>

// Hides the main window if there is one, then shows ErrorText in a modal box with the stop icon
// and one OK button. Writes nothing to the log.
void ShowErrorBox();

// Busy-waits until `milliseconds` have passed on the tick count (unsigned difference). No sleep and
// no message handling: every pause of the game is one of these.
void Delay(uint32_t milliseconds);
