// Linked into the soak by scripts/same_log.sh through the linker's --wrap: each program run's log,
// byte for byte, is appended to the file named by OMBRIX_LOG_CAPTURE.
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
