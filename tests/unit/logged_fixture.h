// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh working directory with a "data" folder, the shell's globals and the archive reset, and the
// log open on "data\vexlin.log" with logging on, so a test can read back the lines it caused.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/globals.h"
#include "common/log.h"
#include "resources/archive.h"
#include "support/test_support.h"

class LoggedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppGlobals();
    JfResetArchive();
    GlobalSettings.logging = 1;
    Log = new CLog("data\\vexlin.log");
    ASSERT_TRUE(Log->HasFile());
  }
  void TearDown() override {
    delete Log;
    Log = nullptr;
    JfResetArchive();
    ResetAppGlobals();
  }
  // Every line written so far, the opening banner first.
  std::vector<std::string> LogLines() const { return testsupport::ReadLines(scratch_.Path() / "data" / "vexlin.log"); }
  // The lines written after the opening banner.
  std::vector<std::string> LinesAfterBanner() const {
    std::vector<std::string> lines = LogLines();
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }
  // The number of lines so far, and the lines written after such a mark.
  size_t Mark() const { return LogLines().size(); }
  std::vector<std::string> LinesSince(size_t mark) const {
    std::vector<std::string> lines = LogLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())));
    return lines;
  }
  const std::filesystem::path& Dir() const { return scratch_.Path(); }

 private:
  testsupport::ScratchDir scratch_;
};
