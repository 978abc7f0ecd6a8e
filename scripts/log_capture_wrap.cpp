// SPDX-License-Identifier: GPL-2.0-or-later
// Checkouts from before the harness's after-every-run hook: scripts/same_log.sh links this into their
// soak with the linker's --wrap instead of log_capture.cpp, so a tree can be compared with older ones.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "program/program_harness.h"

using programtest::Outcome;
using programtest::Run;

extern "C" Outcome __real__ZN11programtest10RunProgramERKNS_3RunE(const Run& run);

extern "C" Outcome __wrap__ZN11programtest10RunProgramERKNS_3RunE(const Run& run) {
  Run captured = run;
  captured.afterRun = [after = run.afterRun] {
    if (after) after();
    std::ifstream log("data/vexlin.log", std::ios::binary);
    std::ofstream out(std::getenv("OMBRIX_LOG_CAPTURE"), std::ios::binary | std::ios::app);
    out << std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  };
  return __real__ZN11programtest10RunProgramERKNS_3RunE(captured);
}
