// SPDX-License-Identifier: GPL-2.0-or-later
// The test process's environment and the exit codes of the tools it runs: the one part of the
// suite's own code that differs between Linux and Windows (host_process_windows.cpp).
#pragma once

namespace testsupport {

void SetEnvironment(const char* name, const char* value);
void UnsetEnvironment(const char* name);
// The exit code of a program run by std::system from what std::system answered; -1 when it did not
// end by itself.
int ExitCodeOf(int systemStatus);

}  // namespace testsupport
