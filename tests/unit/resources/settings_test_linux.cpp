// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file as a FIFO, which only Linux makes here: left alone at once with a line that says
// what it is, where a plain open waited for a writer for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "resources/settings.h"
#include "unit/logged_fixture.h"

namespace {

using SettingsFileMissing = LoggedTest;

TEST_F(SettingsFileMissing, AFifoIsLeftAloneWithoutWaiting) {
  const std::filesystem::path path = Dir() / "vexlin.cfg";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const size_t mark = Mark();
  auto parsed = std::async(std::launch::async, [] { return ParseGlobalSettings("vexlin.cfg"); });
  if (parsed.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::ofstream(path) << "end\n";  // let a hung open go, so the test ends and reports
    FAIL() << "the open waited on the FIFO";
  }
  EXPECT_EQ(parsed.get(), 0);
  const std::vector<std::string> lines = LinesSince(mark);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Not opened: vexlin.cfg is a FIFO, not a file"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR - SettingsFile not present!"), lines.end());
}

}  // namespace
