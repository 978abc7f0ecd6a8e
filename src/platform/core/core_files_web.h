// SPDX-License-Identifier: GPL-2.0-or-later
// The player's folder in the page, kept in the browser's storage: what the rests ask of it.
#pragma once

namespace keep {

// Writes the player's folder back to the browser's storage when something in it changed since the
// last time; called from the rests, so a file written is kept a moment after it is closed.
void KeepChangedFiles();
// Something in the player's folder changed (a file opened for writing, renamed or removed).
void NoteChange();

}  // namespace keep
