// SPDX-License-Identifier: GPL-2.0-or-later
// What the key state and the display need from the window module.
#pragma once
#include <string>

namespace window::internal {

// A key that makes a character (Escape, Enter, Space) posts WM_KEYDOWN to the queue; other keys
// post nothing (the game reads them through the key state).
void PostKeyDown(int virtualKey);
// The desktop's close request reaches the first window that was created as WM_CLOSE.
void PostCloseToMainWindow();
// The caption of the first window that was created (the game's main window); empty before there is one.
const char* MainWindowCaption();
// Why the display could not open, in SDL's words; a message box that cannot be shown says it first.
void NoteNoDisplay(const std::string& reason);
const std::string& NoDisplayReason();  // empty when nothing was noted

}  // namespace window::internal
