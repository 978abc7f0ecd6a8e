// SPDX-License-Identifier: GPL-2.0-or-later
// The kept files' test switches: a test holds a write up just before its rename, or learns that a
// writer waits for the lock, to play two games ending at the same moment step by step.
#pragma once

namespace keptfilestest {

// Called in the writing thread at that step until set to null again (test mode's reset clears them).
void OnBeforeRename(void (*step)());
void OnWaitingForLock(void (*step)());

}  // namespace keptfilestest
