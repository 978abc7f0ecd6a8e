// SPDX-License-Identifier: GPL-2.0-or-later
// The end of the user's session (log-off, shut-down) as a close request. Windows only
// (loop_session_windows.cpp): on Linux SDL already turns SIGTERM into its quit.
#pragma once

namespace session {

// From the first call on, every window SDL reports an event for answers the system's question
// whether the session may end with yes, and a quit is posted, as the close box posts one.
void FollowSessionEnd();

}  // namespace session
