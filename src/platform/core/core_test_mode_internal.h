// SPDX-License-Identifier: GPL-2.0-or-later
// What the platform's own modules need from the test back end (not for tests or the game).
#pragma once
#include <cstdint>
#include <string>

namespace testmode::internal {

uint32_t TakeTick();       // the virtual tick count, then advances it by the clock step
void ApplyDueKeys();       // applies the key script's events that are due at the current time
void RunDueActions();      // runs the At() actions that are due
void RecordMessageBox(const std::string& text);
void ResetWindows();       // window.cpp: classes, windows, the queue, the quit flag, the cursor count

}  // namespace testmode::internal
