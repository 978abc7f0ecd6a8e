// SPDX-License-Identifier: GPL-2.0-or-later
// The end of the user's session (log-off, shut-down) as a close request. Windows only
// (loop_session_windows.cpp): on Linux SDL already turns SIGTERM into its quit.
#pragma once

union SDL_Event;

namespace session {

// Puts the session's window procedure in front of SDL's for the window with the keyboard or the
// mouse, until one is followed (every real rest asks); that window answers the system's question
// whether the session may end with yes, and a quit is posted, as the close box posts one.
void FollowSessionEnd();
// A window made later (or one whose first events came before the first rest) is followed from its
// events: the loop's start-up signs this listener up.
void OnWindowEvent(const SDL_Event& event);

}  // namespace session
