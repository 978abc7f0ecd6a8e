// SPDX-License-Identifier: GPL-2.0-or-later
// The multimedia timers in the page, where there are no threads: the rests run them when due.
#pragma once

namespace vfwtimer {

// Calls every timer's callback that came due since it last ran (at most once per timer and call).
void RunDue();

}  // namespace vfwtimer
