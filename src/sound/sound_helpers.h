// What the game's and the menu's sound routines share: the kit's error line and a slot's release.
#pragma once

// Logs "MIDAS reports error as : <text>" with the kit's text for its last error.
void LogKitError();

// Stops the slot's latest playing and frees its sample, before a new sample is loaded into it.
// Either handle may already be stale (freed by the menu or the alert); the kit refuses those
// harmlessly, so the results are not looked at. Slots outside 0 to 5 are ignored.
void ReleaseSampleSlot(int slot);
