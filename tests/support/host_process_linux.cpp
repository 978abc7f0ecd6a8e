// SPDX-License-Identifier: GPL-2.0-or-later
// The environment and std::system's wait status on Linux.
#include "support/host_process.h"

#include <sys/wait.h>

#include <cstdlib>

namespace testsupport {

void SetEnvironment(const char* name, const char* value) { setenv(name, value, 1); }

void UnsetEnvironment(const char* name) { unsetenv(name); }

int ExitCodeOf(int systemStatus) { return WIFEXITED(systemStatus) ? WEXITSTATUS(systemStatus) : -1; }

}  // namespace testsupport
