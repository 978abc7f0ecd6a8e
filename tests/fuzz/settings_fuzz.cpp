// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the settings file reader: any text as "vexlin.cfg", read into freshly reset settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/globals.h"
#include "fuzz_support.h"
#include "resources/settings.h"

namespace {
// Each input is written under this relative name and parsed back through the same name; no result
// is compared, so a run fails by crashing, hanging or a sanitizer report.
constexpr const char* kFileName = "vexlin.cfg";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using fuzzsupport::Bytes;
  const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  // Beyond well-formed pairs, the seeds hold signed values, an unclosed comment, numbers too big
  // for 32 bits and a last key without its value.
  fuzzsupport::PrepareRun(argc, argv, {
      text("sfx 1\nmusic 1\nlevel 3\nstyle 0\nblitter 1\nlogging 1\nxres 640\nyres 480\nend\n"),
      text("// a comment with level 5 inside // level 3xyz\r\ntrack -7 mode +2 noice\tend end\n"),
      text("//no comment level 9 sfx end music 1 // open comment that never closes end\n"),
      text("xres 99999999999 yres -99999999999 logging 1 sfx"),
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::InWorkDir inWorkDir;
  fuzzsupport::WriteBytes(kFileName, data, size);
  // Globals outlive the call, so values from one input would otherwise leak into the next.
  ResetAppGlobals();
  ParseGlobalSettings(kFileName);
  return 0;
}
