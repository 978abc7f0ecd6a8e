// The helpers every room uses: the fatal error box, the delay and the keys that end a wait.
#pragma once
#include <cstdint>

// Hides the main window if there is one, then shows ErrorText in a modal box with the stop icon
// and one OK button. Writes nothing to the log.
void ShowErrorBox();

// Waits until `milliseconds` have passed on the tick count (unsigned difference): sleeps that long,
// then polls the tick count until it agrees. No message handling: every pause of the game is one of
// these. In test mode the sleep returns at once, so the virtual clock sees the same readings. A close
// request from the desktop ends the wait at once.
void Delay(uint32_t milliseconds);

// Escape, Space or Enter is held: the keys that end the intro, the alert, a picture screen and the
// game-over wait.
bool LeaveKeyDown();
