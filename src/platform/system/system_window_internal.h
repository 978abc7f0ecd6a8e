// What the pump needs from the window module.
#pragma once

namespace window_internal {

// A key that makes a character (Escape, Enter, Space) posts WM_KEYDOWN to the queue; other keys
// post nothing (the game reads them through the key state).
void PostKeyDown(int virtualKey);
// The desktop's close request reaches the first window that was created as WM_CLOSE.
void PostCloseToMainWindow();

}  // namespace window_internal
