// SPDX-License-Identifier: GPL-2.0-or-later
// The environment and std::system's answer on Windows: the runtime's environment calls also set the
// process's own, which SDL reads; std::system answers the exit code itself.
#include "support/host_process.h"

#include <cstdlib>

namespace testsupport {

void SetEnvironment(const char* name, const char* value) { _putenv_s(name, value); }

void UnsetEnvironment(const char* name) { _putenv_s(name, ""); }

int ExitCodeOf(int systemStatus) { return systemStatus; }

}  // namespace testsupport
