// What the game's and the menu's sound routines share: the kit's error line and a slot's release.
#pragma once

// Logs "MIDAS reports error as : <text>" with the kit's text for its last error.
void LogKitError();

// Frees the slot's sample before a new sample is loaded into it. What it still plays goes on to
// its end (the kit frees the data then), so a one-shot sound is never cut off by the next load.
// The handle may already be stale (freed by the menu or the alert); the kit refuses it
// harmlessly, so the result is not looked at. Slots outside 0 to 5 are ignored.
void ReleaseSampleSlot(int slot);
