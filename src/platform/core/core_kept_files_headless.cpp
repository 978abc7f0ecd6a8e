// SPDX-License-Identifier: GPL-2.0-or-later
// The kept files' test switches: the steps a test holds up, null in the real program.
#include <atomic>

#include "platform/core/core_kept_files.h"
#include "platform/core/core_kept_files_headless.h"

namespace {

// Two writers of one test may run on two threads: each reads the step once.
std::atomic<void (*)()> beforeRename{nullptr};
std::atomic<void (*)()> waitingForLock{nullptr};

void Run(const std::atomic<void (*)()>& step) {
  if (void (*call)() = step.load()) call();
}

}  // namespace

namespace keptfiles::internal {
void BeforeRename() { Run(beforeRename); }
void WaitingForLock() { Run(waitingForLock); }
void ResetTestSteps() {
  beforeRename = nullptr;
  waitingForLock = nullptr;
}
}  // namespace keptfiles::internal

namespace keptfilestest {
void OnBeforeRename(void (*step)()) { beforeRename = step; }
void OnWaitingForLock(void (*step)()) { waitingForLock = step; }
}  // namespace keptfilestest
