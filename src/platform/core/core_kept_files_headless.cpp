// SPDX-License-Identifier: GPL-2.0-or-later
// The kept files' test switches: the steps a test holds up, null in the real program.
#include <atomic>

#include "platform/core/core_kept_files.h"
#include "platform/core/core_kept_files_headless.h"
#include "platform/core/core_test_mode.h"

namespace {

// Two writers of one test may run on two threads: each reads the step once.
std::atomic<void (*)()> beforeRename{nullptr};
std::atomic<void (*)()> waitingForLock{nullptr};

void ResetSteps() {
  beforeRename = nullptr;
  waitingForLock = nullptr;
}

void EnsureRegistered() {
  static const bool registered = (testmode::AddResetHook(ResetSteps), true);
  (void)registered;
}

void Run(const std::atomic<void (*)()>& step) {
  if (void (*call)() = step.load()) call();
}

}  // namespace

namespace keptfiles::internal {
void BeforeRename() { Run(beforeRename); }
void WaitingForLock() { Run(waitingForLock); }
}  // namespace keptfiles::internal

namespace keptfilestest {
void OnBeforeRename(void (*step)()) {
  EnsureRegistered();
  beforeRename = step;
}
void OnWaitingForLock(void (*step)()) {
  EnsureRegistered();
  waitingForLock = step;
}
}  // namespace keptfilestest
