// SPDX-License-Identifier: GPL-2.0-or-later
// Linked into the soak by scripts/same_log.sh and into the ombrix_soak_logged target: each program
// run's log, byte for byte, is appended to the file named by OMBRIX_LOG_CAPTURE, through the
// harness's after-every-run hook.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "program/program_harness.h"

namespace {

void AppendLog(const std::filesystem::path& logFile) {
  std::ifstream log(logFile, std::ios::binary);
  std::ofstream out(std::getenv("OMBRIX_LOG_CAPTURE"), std::ios::binary | std::ios::app);
  out << std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

const bool installed = (programtest::SetAfterEveryRun(AppendLog), true);

}  // namespace
